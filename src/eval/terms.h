// The positional terms behind Eval, and what they share. Each term adds its
// value into valOpn/valEnd, White's with a plus sign, Black's with a minus.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "core/position.h"
#include "eval/pawn_cache.h"
#include "eval/psq.h"
#include "movegen/attacks.h"

// The terms find the kings with KingSquareOf (movegen/attacks.h): the
// colour's king square, or NO_KING_SQUARE when the colour has no king at its
// list's king entry (a set-up without a king, or one with so many pieces
// that the king did not fit in the list). Terms that need a king then leave
// that side out.

// As far apart as two squares get.
constexpr int FAR_DISTANCE = 7;

// The helpers below run several times per evaluation, so they are inline.

// King-move distance of two squares; both must be on the board.
inline int KingDistance(int a, int b) {
  const int difference = std::abs(a - b);
  if (difference >= KING_DISTANCE_ENTRIES) return FAR_DISTANCE;  // not two board squares
  return kingDistance[difference];
}

// Adds d to one of the 16-bit sums, signed by colour; wraps like the sums.
inline void AddForColour(int16_t& sum, int colour, int d) {
  sum = static_cast<int16_t>(colour == WHITE ? sum + d : sum - d);
}

// True when the colour has nothing but its king and pawns.
inline bool HasOnlyKingAndPawns(Position& pos, int colour) {
  return pos.material.weight[colour] == pos.material.pieces[colour] - 1;
}

// What the terms give both colours together, White's minus Black's, to be
// added to the sums; each colour's own term is its function below.
struct TermSums {
  int opn, end;
};

void PawnStructure(Position& pos, PawnCache& cache, int us);
// Both colours' pawn structure from one look at the cache of results by
// pawn files.
TermSums PawnStructures(Position& pos, PawnCache& cache);
// Whether a passed pawn on the file, `steps` moves short of promotion,
// outruns the enemy king.
bool PassedPawnUnstoppable(Position& pos, int file, int steps, int us);
void KingSafety(Position& pos, int us);
// Both colours' king safety (the opening sum only).
int KingSafeties(Position& pos);
// 0 (best) .. 7: how well our own pieces cover the squares in front of our
// king.
int KingShelter(Position& pos, int us);
void TrappedRook(Position& pos, int us);
// Both colours' trapped rooks (the opening sum only).
int TrappedRooks(Position& pos);
