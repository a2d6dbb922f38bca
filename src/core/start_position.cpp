// The initial position, built directly in code.
#include <cstring>

#include "core/position.h"
#include "core/setup.h"

// Sets up the opening array by writing the global position state directly. The board, both piece
// lists, the state record at ply 0 and the material counts are filled by hand first. The helpers
// called afterwards then set up the remaining tables.
constexpr int START_PIECES = 16;
// With 16 pieces a side this gives 48 + 48 + 2 - 16 - 16 = 66, the full-board phase in Eval.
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

void InitStartPosition() {
  std::memset(board, 0, sizeof board);
  pieceLists[BLACK].Clear();
  pieceLists[WHITE].Clear();
  PieceList& white = pieceLists[WHITE];
  PieceList& black = pieceLists[BLACK];
  for (int k = 0; k < 8; k++) {
    board[MakeSquare(k, 1)] = MakePiece(PAWN, WHITE);
    // Files go in from h down to a, so the finished list runs from a2 to h2.
    white.PushFront(MakeSquare(7 - k, 1));
    board[MakeSquare(k, 6)] = MakePiece(PAWN, BLACK);
    black.PushFront(MakeSquare(7 - k, 6));
    const BackRankPiece& piece = BACK_RANK[k];
    board[MakeSquare(piece.file, 0)] = piece.whiteCode;
    white.Append(MakeSquare(piece.file, 0));
    board[MakeSquare(piece.file, 7)] = piece.whiteCode ^ 1;
    black.Append(MakeSquare(piece.file, 7));
  }
  BoardState& s = stateStack[0];
  s.captured = EMPTY;
  s.castling = CASTLE_ALL;
  s.epFile = 0;
  wtm = WHITE;
  ply = 0;
  for (int c = 0; c < 2; c++) {
    material.pieces[c] = START_PIECES;
    material.weight[c] = START_WEIGHT;
  }
  reversibleMoves = 0;
  InitPawnFiles();
  IndexSquareEntries();
  ComputeOccupancy();
  SetKingIters();
  // The outer columns stand for files -1 and 8, which pawn evaluation reads as neighbours of a and
  // h.
  for (int c = 0; c < 2; c++) {
    pawnMin[0][c] = pawnMin[PAWN_FILES - 1][c] = PAWN_MIN_NONE;
    pawnMax[0][c] = pawnMax[PAWN_FILES - 1][c] = PAWN_MAX_NONE;
  }
}
