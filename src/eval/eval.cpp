// Eval: the positional terms are added into the running sums, which are
// then scaled by the fifty-move counter, blended by the game phase and put
// back as they were.
#include "eval/eval.h"

#include "core/position.h"
#include "eval/psq.h"
#include "eval/terms.h"

namespace {

// The fifty-move counter at which the sums are scaled down to nothing.
constexpr int FIFTY_MOVE_LIMIT = 101;
// The blend's divisor: at phase 0 only the endgame sum counts, at this
// phase only the opening sum. A full board makes 66, so some endgame value
// always counts; extra queens can carry the phase past it.
constexpr int PHASE_SCALE = 80;
// King plus one minor piece against a bare king.
constexpr int LONE_MINOR_PHASE = 3;
constexpr int LONE_MINOR_WEIGHT = 4;
constexpr int LONE_MINOR_PIECES = 3;

int16_t Scaled(int16_t sum, int factor) {
  return static_cast<int16_t>(sum * factor / FIFTY_MOVE_LIMIT);
}

bool IsLoneMinorDraw(int phase) {
  return phase == LONE_MINOR_PHASE &&
         (material.weight[WHITE] == LONE_MINOR_WEIGHT ||
          material.weight[BLACK] == LONE_MINOR_WEIGHT) &&
         material.pieces[WHITE] + material.pieces[BLACK] == LONE_MINOR_PIECES;
}

}  // namespace

int16_t Eval() {
  // The terms work on the running sums themselves; they are put back after.
  const int16_t sumOpn = valOpn, sumEnd = valEnd;

  PawnStructures();
  KingSafety(WHITE);
  KingSafety(BLACK);
  TrappedRook(WHITE);
  TrappedRook(BLACK);

  // Only a run of reversible moves that began before the search's root
  // scales; the search's own shuffling is left to the repetition test. A
  // clock read from a FEN can stand past the limit: the sums then stay 0
  // instead of turning over.
  if (reversibleMoves > ply) {
    int factor = FIFTY_MOVE_LIMIT - reversibleMoves;
    if (factor < 0) factor = 0;
    valOpn = Scaled(valOpn, factor);
    valEnd = Scaled(valEnd, factor);
  }

  int phase = material.weight[WHITE] + material.weight[BLACK] + 2 - material.pieces[WHITE] -
              material.pieces[BLACK];
  int t = 0;
  if (!IsLoneMinorDraw(phase)) {
    int opening = valOpn, endgame = valEnd;
    t = ((opening - endgame) * phase + endgame * PHASE_SCALE) / PHASE_SCALE;
  }

  valOpn = sumOpn;
  valEnd = sumEnd;
  return static_cast<int16_t>(wtm == WHITE ? -t : t);
}
