#include "movegen/gives_check.h"

#include "core/position.h"
#include "movegen/attacks.h"

namespace {

constexpr unsigned SECOND_PIECE_MOVES =
    MOVE_PROMO_MASK | MOVE_CASTLE_K | MOVE_CASTLE_Q | MOVE_EN_PASSANT;

// The test proper, with king the side to move's king square after the
// move, for a move that moves no second piece.
bool MovedPieceChecks(Position& pos, Move move, int king) {
  if (king == NO_KING_SQUARE) return false;
  const int attacker = 1 - pos.wtm;

  // The piece on its new square.
  const Square to = MoveTo(move);
  const PieceType type = TypeOf(pos.board[to]);
  if (type == PAWN) {
    for (int step : PAWN_ATTACK_FROM[attacker])
      if (to == king + step) return true;
  } else if (AttackMaskOf(to, king) & AttackBit(type)) {
    if (!sliderFlag[type] || PathClear(pos, to, static_cast<Square>(king))) return true;
  }

  // A slider behind the square it left. The first piece on that line from
  // the king is the only one that can attack along it; before the move no
  // piece did, so any attacker found now was uncovered by this move (or is
  // the mover itself, found above).
  const Square from = pos.stateStack[pos.ply].from;
  const int kind = LineKindOf(from, king);
  return kind != 0 && !LineSafeFrom(pos, from, king, kind, attacker);
}

}  // namespace

bool MoveGaveCheck(Position& pos, Move move) {
  if (MoveFlags(move) & SECOND_PIECE_MOVES) return SideToMoveInCheck(pos);
  return MovedPieceChecks(pos, move, KingSquareOf(pos, pos.wtm));
}

bool MoveGaveCheckTo(Position& pos, Move move, int kingBefore) {
  if (MoveFlags(move) & SECOND_PIECE_MOVES) return SideToMoveInCheck(pos);
  return MovedPieceChecks(pos, move, MoveTo(move) == kingBefore ? NO_KING_SQUARE : kingBefore);
}

bool EveryPieceListed(Position& pos) {
  int onBoard = 0;
  for (int sq = 0; sq < BOARD_CELLS; sq++)
    if (OnBoard(sq) && pos.board[sq] != EMPTY) onBoard++;
  return onBoard == pos.pieceLists[WHITE].count + pos.pieceLists[BLACK].count;
}
