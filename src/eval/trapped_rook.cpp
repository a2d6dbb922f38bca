// A rook shut in the corner by its own uncastled king, with its pawn still
// in front of it.
#include "core/position.h"
#include "eval/psq.h"
#include "eval/terms.h"

namespace {

constexpr int TRAPPED_ROOK = -250;
constexpr int FILE_A = 0, FILE_B = 1, FILE_C = 2, FILE_F = 5, FILE_G = 6, FILE_H = 7;

struct Trap {
  int kingFile, rookFile;
};
// King on the first file, rook on the second, pawn on the rook's file.
constexpr Trap TRAPS[] = {{FILE_G, FILE_H}, {FILE_F, FILE_H}, {FILE_F, FILE_G},
                          {FILE_B, FILE_A}, {FILE_C, FILE_A}, {FILE_C, FILE_B}};

// The colour's term, its own sign.
int TrappedRookTerm(Position& pos, int us) {
  int backRank = us == WHITE ? 0 : 7;
  for (const Trap& trap : TRAPS) {
    if (pos.board[MakeSquare(trap.kingFile, backRank)] == MakePiece(KING, us) &&
        pos.board[MakeSquare(trap.rookFile, backRank)] == MakePiece(ROOK, us) &&
        pos.pawnMax[trap.rookFile + 1][us] != 0)
      return TRAPPED_ROOK;
  }
  return 0;
}

}  // namespace

void TrappedRook(Position& pos, int us) { AddForColour(pos.valOpn, us, TrappedRookTerm(pos, us)); }

int TrappedRooks(Position& pos) {
  return TrappedRookTerm(pos, WHITE) - TrappedRookTerm(pos, BLACK);
}
