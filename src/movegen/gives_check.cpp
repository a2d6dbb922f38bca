#include "movegen/gives_check.h"

#include "core/position.h"
#include "movegen/attacks.h"

namespace {

constexpr unsigned SECOND_PIECE_MOVES =
    MOVE_PROMO_MASK | MOVE_CASTLE_K | MOVE_CASTLE_Q | MOVE_EN_PASSANT;

// Whether a pawn of colour on from attacks target, as the attack test sees
// pawns: a white pawn from below, a black one from above.
bool PawnAttacks(int from, int target, int colour) {
  if (colour == WHITE)
    return (target > 14 && from == target - 15) || (target > 16 && from == target - 17);
  return from == target + 15 || from == target + 17;
}

}  // namespace

bool MoveGaveCheck(Move move) {
  if (MoveFlags(move) & SECOND_PIECE_MOVES) return SideToMoveInCheck();
  const int king = KingSquareOf(wtm);
  if (king == NO_KING_SQUARE) return false;
  const int attacker = 1 - wtm;

  // The piece on its new square.
  const Square to = MoveTo(move);
  const PieceType type = TypeOf(board[to]);
  if (type == PAWN) {
    if (PawnAttacks(to, king, attacker)) return true;
  } else if (AttackMaskOf(to, king) & AttackBit(type)) {
    if (!sliderFlag[type] || PathClear(to, static_cast<Square>(king))) return true;
  }

  // A slider behind the square it left. The first piece on that line from
  // the king is the only one that can attack along it; before the move no
  // piece did, so any attacker found now was uncovered by this move (or is
  // the mover itself, found above).
  const Square from = stateStack[ply].from;
  const uint8_t lines = AttackMaskOf(king, from);
  const PieceType lineSlider = (lines & AttackBit(ROOK))     ? ROOK
                               : (lines & AttackBit(BISHOP)) ? BISHOP
                                                             : NO_TYPE;
  if (lineSlider == NO_TYPE) return false;
  const int step = rayStep[from - king + DIFF_OFFSET];
  int sq = king + step;
  while (OnBoard(sq) && board[sq] == EMPTY) sq += step;
  if (!OnBoard(sq)) return false;
  const PieceCode code = board[sq];
  return code == MakePiece(QUEEN, attacker) || code == MakePiece(lineSlider, attacker);
}

bool EveryPieceListed() {
  int onBoard = 0;
  for (int sq = 0; sq < BOARD_CELLS; sq++)
    if (OnBoard(sq) && board[sq] != EMPTY) onBoard++;
  return onBoard == pieceLists[WHITE].count + pieceLists[BLACK].count;
}
