// Square sets by bit number of the origin, built at compile time: where a
// knight, king or pawn reaches from a square, and every square a slider's
// ray crosses from it on an empty board. ANDed with the position's
// occupancy they tell at once whether a piece can capture at all, and on a
// ray which piece it meets first.
#pragma once

#include <array>
#include <cstddef>

#include "core/bitboard.h"
#include "core/types.h"
#include "movegen/attacks.h"

// The eight line steps, in the queen's generation order; a ray is named by
// its place here.
constexpr int LINE_DIRECTIONS = 8;
inline constexpr int8_t LINE_STEPS[LINE_DIRECTIONS] = {1, 17, 16, 15, -1, -17, -16, -15};

constexpr int RayOfStep(int step) {
  for (int k = 0; k < LINE_DIRECTIONS; k++)
    if (LINE_STEPS[k] == step) return k;
  return -1;
}

using SquareSets = std::array<Bitboard, BOARD_SQUARES>;

namespace rays_detail {

// The squares reached from each square by one of steps[0..count), or by
// all of a step's repetitions when sliding.
constexpr SquareSets Reach(const int8_t* steps, int count, bool slides) {
  SquareSets sets{};
  for (int bit = 0; bit < BOARD_SQUARES; bit++) {
    const int from = SquareOfBit(bit);
    Bitboard set = 0;
    for (int k = 0; k < count; k++)
      for (int t = from + steps[k]; OnBoard(t); t += steps[k]) {
        set |= SquareBit(t);
        if (!slides) break;
      }
    sets[static_cast<std::size_t>(bit)] = set;
  }
  return sets;
}

constexpr std::array<SquareSets, LINE_DIRECTIONS> Rays() {
  std::array<SquareSets, LINE_DIRECTIONS> rays{};
  for (int k = 0; k < LINE_DIRECTIONS; k++)
    rays[static_cast<std::size_t>(k)] = Reach(&LINE_STEPS[k], 1, true);
  return rays;
}

// Capture steps of a pawn of each colour, the generator's own.
inline constexpr int8_t PAWN_CAPTURE_STEPS[2][2] = {{-17, -15}, {17, 15}};

}  // namespace rays_detail

// By ray (LINE_STEPS order) and origin bit: the squares of the ray.
inline constexpr std::array<SquareSets, LINE_DIRECTIONS> RAYS = rays_detail::Rays();
// By origin bit: a knight's and a king's targets.
inline constexpr SquareSets KNIGHT_TARGETS =
    rays_detail::Reach(pieceDirections[KNIGHT], pieceDirCount[KNIGHT], false);
inline constexpr SquareSets KING_TARGETS =
    rays_detail::Reach(pieceDirections[KING], pieceDirCount[KING], false);
// By colour and origin bit: the two squares a pawn captures on.
inline constexpr std::array<SquareSets, 2> PAWN_TARGETS = {
    rays_detail::Reach(rays_detail::PAWN_CAPTURE_STEPS[BLACK], 2, false),
    rays_detail::Reach(rays_detail::PAWN_CAPTURE_STEPS[WHITE], 2, false)};

// Of the pieces in set, all on one ray with step: the one met first from
// the ray's origin, none when set is empty. Without a branch: the highest
// bit is sought in set with bit 0 added, and kept only when it is in set.
constexpr Bitboard NearestOnRay(Bitboard set, int step) {
  return step > 0 ? set & (~set + 1)
                  : set & (Bitboard{1} << (BOARD_SQUARES - 1 - __builtin_clzll(set | 1)));
}
