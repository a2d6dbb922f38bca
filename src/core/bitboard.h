// Sets of squares as 64-bit words, one bit a playing square: bit
// 8 * rank + file. The position keeps one such word per colour beside the
// 0x88 board, so that the generators can ask "is any enemy piece there?"
// of a whole set of squares at once.
#pragma once

#include <cstdint>

#include "core/types.h"

using Bitboard = uint64_t;

constexpr int BOARD_SQUARES = 64;

// The bit number of a playing 0x88 square: the rank's 16 cells close up to 8.
constexpr int BitIndex(int sq) { return (sq + (sq & 7)) >> 1; }
// The 0x88 square of a bit number.
constexpr Square SquareOfBit(int bit) { return static_cast<Square>(bit + (bit & ~7)); }
// The bit of each 0x88 cell, 0 off the board: one load on the paths that
// make and take back moves.
inline constexpr struct SquareBits {
  Bitboard of[BOARD_CELLS];
  constexpr SquareBits() : of() {
    for (int sq = 0; sq < BOARD_CELLS; sq++)
      if (OnBoard(sq)) of[sq] = Bitboard{1} << BitIndex(sq);
  }
} SQUARE_BITS;
constexpr Bitboard SquareBit(int sq) { return SQUARE_BITS.of[sq]; }

// Every playing square.
constexpr Bitboard ALL_SQUARES = ~Bitboard{0};

// The squares of a rank, 0 = White's first.
constexpr Bitboard RankSquares(int rank) { return Bitboard{0xFF} << (8 * rank); }

// Of a non-empty set: the square of its lowest bit (the one nearest a1
// along a ray that climbs the board) and of its highest (nearest along a
// ray that descends).
inline Square LowestSquare(Bitboard set) { return SquareOfBit(__builtin_ctzll(set)); }
inline Square HighestSquare(Bitboard set) {
  return SquareOfBit(BOARD_SQUARES - 1 - __builtin_clzll(set));
}
