// The positional terms behind Eval, and what they share. Each term adds its
// value into valOpn/valEnd, White's with a plus sign, Black's with a minus.
#pragma once

#include <cstdint>

// The colour's king square, or NO_KING_SQUARE when the colour has no king
// at its list's king entry (a set-up without a king, or one with so many
// pieces that the king did not fit in the list). Terms that need a king
// then leave that side out.
constexpr int NO_KING_SQUARE = -1;
int KingSquareOf(int colour);

// King-move distance of two squares; both must be on the board.
int KingDistance(int a, int b);

// Adds d to one of the 16-bit sums, signed by colour; wraps like the sums.
void AddForColour(int16_t& sum, int colour, int d);

// True when the colour has nothing but its king and pawns.
bool HasOnlyKingAndPawns(int colour);

void PawnStructure(int us);
// Whether a passed pawn on the file, `steps` moves short of promotion,
// outruns the enemy king.
bool PassedPawnUnstoppable(int file, int steps, int us);
void KingSafety(int us);
// 0 (best) .. 7: how well our own pieces cover the squares in front of our
// king.
int KingShelter(int us);
void TrappedRook(int us);
