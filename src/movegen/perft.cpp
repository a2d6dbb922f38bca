#include "movegen/perft.h"

#include "core/make_move.h"
#include "core/position.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"

void Perft(Position& pos, int depth, uint64_t& leaves) {
  if (pos.ply > MAKE_MOVE_PLY_MAX) return;
  const bool inCheck = SideToMoveInCheck(pos);
  // MoveIsLegal's answer, with what it looks up gathered once for the node:
  // a move of any piece but the king leaves the king entry, its square and
  // the king on it as they were, so only a line from the move's origin to
  // the king (taken before the move, as MoveIsLegal takes it after) can
  // have opened. The cases MoveIsLegal tests in full, and a side without a
  // king, are left to it.
  const int side = pos.wtm;
  const int kingIndex = pos.kingIter[side].index;
  const int kingSquare = KingSquareOf(pos, side);
  const PieceList& own = pos.pieceLists[side];
  MoveList list;
  const int count = GenerateMoves(pos, list);
  for (int k = 0; k < count; k++) {
    const Move move = list[k];
    const int from = own.square[MoveIndex(move)];
    bool legal;
    if (inCheck || kingSquare == NO_KING_SQUARE || MoveIndex(move) == kingIndex ||
        (MoveFlags(move) & MOVE_EN_PASSANT) || TypeOf(pos.board[from]) == KING) {
      MakeMove(pos, move);
      legal = MoveIsLegal(pos, move, inCheck);
    } else {
      const int kind = LineKindOf(from, kingSquare);
      MakeMove(pos, move);
      legal = kind == 0 || LineSafe(pos, from, kingSquare, kind);
    }
    if (legal) {
      if (depth > 1)
        Perft(pos, depth - 1, leaves);
      else if (depth == 1)
        leaves++;
    }
    UnmakeMove(pos, move);
  }
}
