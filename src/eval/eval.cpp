// Eval: the positional terms are added to the running sums, which are then
// scaled by the fifty-move counter and blended by the game phase.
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

bool IsLoneMinorDraw(Position& pos, int phase) {
  return phase == LONE_MINOR_PHASE &&
         (pos.material.weight[WHITE] == LONE_MINOR_WEIGHT ||
          pos.material.weight[BLACK] == LONE_MINOR_WEIGHT) &&
         pos.material.pieces[WHITE] + pos.material.pieces[BLACK] == LONE_MINOR_PIECES;
}

}  // namespace

int16_t Eval(Position& pos, PawnCache& cache) {
  // The terms are added to copies of the running sums, wrapping at 16 bits
  // as the sums do: added one by one or all at once, the bits are the same.
  const TermSums pawns = PawnStructures(pos, cache);
  int16_t opn =
      static_cast<int16_t>(pos.valOpn + pawns.opn + KingSafeties(pos) + TrappedRooks(pos));
  int16_t end = static_cast<int16_t>(pos.valEnd + pawns.end);

  // Only a run of reversible moves that began before the search's root
  // scales; the search's own shuffling is left to the repetition test. A
  // clock read from a FEN can stand past the limit: the sums then stay 0
  // instead of turning over.
  if (pos.reversibleMoves > pos.ply) {
    int factor = FIFTY_MOVE_LIMIT - pos.reversibleMoves;
    if (factor < 0) factor = 0;
    opn = Scaled(opn, factor);
    end = Scaled(end, factor);
  }

  int phase = pos.material.weight[WHITE] + pos.material.weight[BLACK] + 2 -
              pos.material.pieces[WHITE] - pos.material.pieces[BLACK];
  int t = 0;
  if (!IsLoneMinorDraw(pos, phase)) {
    int opening = opn, endgame = end;
    t = ((opening - endgame) * phase + endgame * PHASE_SCALE) / PHASE_SCALE;
  }
  return static_cast<int16_t>(pos.wtm == WHITE ? -t : t);
}
