#include "movegen/perft.h"

#include "core/make_move.h"
#include "core/position.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"

void Perft(int depth, uint64_t& leaves) {
  if (ply > MAKE_MOVE_PLY_MAX) return;
  const bool inCheck = SideToMoveInCheck();
  // MoveIsLegal's answer, with what it looks up gathered once for the node:
  // a move of any piece but the king leaves the king entry, its square and
  // the king on it as they were, so only a line from the move's origin to
  // the king (taken before the move, as MoveIsLegal takes it after) can
  // have opened. The cases MoveIsLegal tests in full, and a side without a
  // king, are left to it.
  const int side = wtm;
  const int kingIndex = kingIter[side].index;
  const int kingSquare = KingSquareOf(side);
  const PieceList& own = pieceLists[side];
  MoveList list;
  const int count = GenerateMoves(list);
  for (int k = 0; k < count; k++) {
    const Move move = list[k];
    const int from = own.square[MoveIndex(move)];
    bool legal;
    if (inCheck || kingSquare == NO_KING_SQUARE || MoveIndex(move) == kingIndex ||
        (MoveFlags(move) & MOVE_EN_PASSANT) || TypeOf(board[from]) == KING) {
      MakeMove(move);
      legal = MoveIsLegal(move, inCheck);
    } else {
      const int kind = LineKindOf(from, kingSquare);
      MakeMove(move);
      legal = kind == 0 || LineSafe(from, kingSquare, kind);
    }
    if (legal) {
      if (depth > 1)
        Perft(depth - 1, leaves);
      else if (depth == 1)
        leaves++;
    }
    UnmakeMove(move);
  }
}
