// The position's globals and the whole-board rebuilds shared by the set-ups.
#include "core/position.h"

PieceCode board[BOARD_CELLS];
int wtm = WHITE;
PieceList pieceLists[2];
KingIter kingIter[2] = {{0, &pieceLists[BLACK]}, {0, &pieceLists[WHITE]}};
BoardState stateRecords[STATE_RECORDS];
int ply = 0;
uint16_t reversibleMoves = 0;
Material material;
int pawnMin[PAWN_FILES][2];
int pawnMax[PAWN_FILES][2];
int gameMoves = 0;

// Pawns on the first or last rank cannot exist, so only ranks 1..6 are seen,
// in the order the colour's pawns advance: the first pawn met is the least
// advanced, the last one the most.
void ComputePawnFile(int file, int colour) {
  const PieceCode pawn = MakePiece(PAWN, colour);
  const int forward = colour == WHITE ? RANK_STEP : -RANK_STEP;
  int sq = MakeSquare(file, RelativeRank(1, colour));
  int least = PAWN_MIN_NONE;
  int most = PAWN_MAX_NONE;
  for (int rel = 1; rel <= 6; rel++, sq += forward) {
    if (board[sq] != pawn) continue;
    if (least == PAWN_MIN_NONE) least = rel;
    most = rel;
  }
  pawnMin[file + 1][colour] = least;
  pawnMax[file + 1][colour] = most;
}

void InitPawnFiles() {
  for (int file = 0; file < 8; file++) {
    ComputePawnFile(file, BLACK);
    ComputePawnFile(file, WHITE);
  }
}

void RebuildPieceLists() {
  pieceLists[BLACK].Clear();
  pieceLists[WHITE].Clear();
  for (int sq = 0; sq < BOARD_CELLS; sq++) {
    if (!OnBoard(sq) || board[sq] == EMPTY) continue;
    pieceLists[ColourOf(board[sq])].Append(static_cast<Square>(sq));
  }
  pieceLists[BLACK].SortByValue();
  pieceLists[WHITE].SortByValue();
}

void SetKingIters() {
  for (int c = 0; c < 2; c++) {
    kingIter[c].list = &pieceLists[c];
    kingIter[c].index = static_cast<uint8_t>(pieceLists[c].Last());
  }
}
