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

// Pawns on the first or last rank cannot exist, so only ranks 1..6 are seen.
void ComputePawnFile(int file, int colour) {
  PieceCode pawn = MakePiece(PAWN, colour);
  int least = PAWN_MIN_NONE;
  int most = PAWN_MAX_NONE;
  for (int rank = 1; rank <= 6; rank++) {
    if (board[MakeSquare(file, rank)] != pawn) continue;
    int rel = RelativeRank(rank, colour);
    if (rel < least) least = rel;
    if (rel > most) most = rel;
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
