// The initial position, built directly in code.
#include <cstring>

#include "core/position.h"
#include "core/setup.h"

constexpr int START_PIECES = 16;
// Queen 12, two rooks 12, two bishops 8, two knights 8 and eight pawns 8; the king adds nothing.
constexpr int START_WEIGHT = 48;

struct BackRankPiece {
  int file;
  PieceCode whiteCode;
};
// Minor pieces first, king last: appended in this order the back rank comes
// out already sorted by value, behind the pawns pushed to the front.
constexpr BackRankPiece BACK_RANK[8] = {
    {6, MakePiece(KNIGHT, WHITE)}, {1, MakePiece(KNIGHT, WHITE)}, {5, MakePiece(BISHOP, WHITE)},
    {2, MakePiece(BISHOP, WHITE)}, {7, MakePiece(ROOK, WHITE)},   {0, MakePiece(ROOK, WHITE)},
    {3, MakePiece(QUEEN, WHITE)},  {4, MakePiece(KING, WHITE)}};

void InitStartPosition(Position& pos) {
  std::memset(pos.board, 0, sizeof pos.board);
  pos.pieceLists[BLACK].Clear();
  pos.pieceLists[WHITE].Clear();
  PieceList& white = pos.pieceLists[WHITE];
  PieceList& black = pos.pieceLists[BLACK];
  for (int k = 0; k < 8; k++) {
    pos.board[MakeSquare(k, 1)] = MakePiece(PAWN, WHITE);
    // Pushed from h to a, so the finished list runs from a2 to h2. Each round hands out two
    // indices, the pawn's first: h2 gets 1, g1 gets 2, and the king ends with 16.
    white.PushFront(MakeSquare(7 - k, 1));
    pos.board[MakeSquare(k, 6)] = MakePiece(PAWN, BLACK);
    black.PushFront(MakeSquare(7 - k, 6));
    const BackRankPiece& piece = BACK_RANK[k];
    pos.board[MakeSquare(piece.file, 0)] = piece.whiteCode;
    white.Append(MakeSquare(piece.file, 0));
    // Flipping bit 0 turns White's code into Black's: knight 11 becomes 10.
    pos.board[MakeSquare(piece.file, 7)] = piece.whiteCode ^ 1;
    black.Append(MakeSquare(piece.file, 7));
  }
  BoardState& s = pos.stateStack[0];
  s.captured = EMPTY;
  s.castling = CASTLE_ALL;
  s.epFile = 0;
  SetStandardCastling(pos, false);
  pos.wtm = WHITE;
  pos.ply = 0;
  for (int c = 0; c < 2; c++) {
    pos.material.pieces[c] = START_PIECES;
    pos.material.weight[c] = START_WEIGHT;
  }
  pos.reversibleMoves = 0;
  InitPawnFiles(pos);
  IndexSquareEntries(pos);
  ComputeOccupancy(pos);
  // Takes the last entry of each list, so the king must have been appended last.
  SetKingIters(pos);
  // InitPawnFiles covers only files a to h; the sentinel cells 0 and 9 are marked pawnless here.
  for (int c = 0; c < 2; c++) {
    pos.pawnMin[0][c] = pos.pawnMin[PAWN_FILES - 1][c] = PAWN_MIN_NONE;
    pos.pawnMax[0][c] = pos.pawnMax[PAWN_FILES - 1][c] = PAWN_MAX_NONE;
  }
}
