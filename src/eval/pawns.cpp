// Pawn structure: doubled and isolated files, passed pawns, and passed
// pawns that no enemy king can catch. Reads only the per-file pawn tables,
// never the board's pawns.
#include "core/position.h"
#include "eval/eval.h"
#include "eval/psq.h"
#include "eval/terms.h"

namespace {

constexpr int DOUBLED_OPN = 1, DOUBLED_END = 4;
constexpr int DOUBLED_ISOLATED_OPN = 15, DOUBLED_ISOLATED_END = 55;
constexpr int ISOLATED_OPN = 10, ISOLATED_END = 10;
// Per relative rank beyond the second: a passer gains in the endgame and
// costs a little in the opening, where it is a target.
constexpr int PASSED_STEP_OPN = 4, PASSED_STEP_END = 16;
constexpr int UNSTOPPABLE_STEP = 120, UNSTOPPABLE_BASE = 350;
// A pawn on its start rank saves a move with its double step.
constexpr int MAX_STEPS_TO_PROMOTE = 5;
constexpr int LAST_RANK = 7;

// Entries of the pawn tables by file, -1 and 8 included (they read as no pawn).
int MostAdvanced(int file, int side) { return pawnMax[file + 1][side]; }
int LeastAdvanced(int file, int side) { return pawnMin[file + 1][side]; }

}  // namespace

bool IsPassedFile(int file, int side) {
  if (file < 0 || file > 7) return false;
  int a = MostAdvanced(file, side);
  int them = 1 - side;
  // An enemy pawn level with ours does not stop it: only ranks in front.
  for (int g = file - 1; g <= file + 1; g++)
    if (a < LAST_RANK - LeastAdvanced(g, them)) return false;
  return true;
}

bool PassedPawnUnstoppable(int file, int steps, int us) {
  int them = 1 - us;
  int enemyKing = KingSquareOf(them);
  if (enemyKing == NO_KING_SQUARE) return true;  // nothing can catch it
  int promotion = MakeSquare(file, us == WHITE ? LAST_RANK : 0);
  int limit = steps < MAX_STEPS_TO_PROMOTE ? steps : MAX_STEPS_TO_PROMOTE;
  // Our own king on the pawn's path costs the pawn a move.
  int ownKing = KingSquareOf(us);
  if (ownKing != NO_KING_SQUARE && FileOf(ownKing) == file &&
      KingDistance(ownKing, promotion) <= limit)
    limit++;
  int d = KingDistance(enemyKing, promotion);
  if (us != wtm) d--;  // the enemy king moves first
  return d > limit;
}

void PawnStructure(int us) {
  int them = 1 - us;
  int dOpn = 0, dEnd = 0;
  for (int f = 0; f < 8; f++) {
    int a = MostAdvanced(f, us);
    if (a == 0) continue;
    bool doubled = a != LeastAdvanced(f, us);
    // Charged once per file, however many pawns stand on it.
    if (MostAdvanced(f - 1, us) != 0 || MostAdvanced(f + 1, us) != 0) {
      if (doubled) {
        dOpn -= DOUBLED_OPN;
        dEnd -= DOUBLED_END;
      }
    } else if (doubled) {
      dOpn -= DOUBLED_ISOLATED_OPN;
      dEnd -= DOUBLED_ISOLATED_END;
    } else {
      dOpn -= ISOLATED_OPN;
      dEnd -= ISOLATED_END;
    }
    if (!IsPassedFile(f, us)) continue;
    dOpn -= (a - 1) * PASSED_STEP_OPN;
    dEnd += (a - 1) * PASSED_STEP_END;
    if (HasOnlyKingAndPawns(them) && PassedPawnUnstoppable(f, LAST_RANK - a, us)) {
      int bonus = a * UNSTOPPABLE_STEP + UNSTOPPABLE_BASE;
      dOpn += bonus;
      dEnd += bonus;
    }
  }
  AddForColour(valOpn, us, static_cast<int16_t>(dOpn));
  AddForColour(valEnd, us, static_cast<int16_t>(dEnd));
}
