// Square sets by bit number of the origin, built at compile time: every
// square a slider's ray crosses from a square on an empty board, and the
// builder of the step pieces' targets. ANDed with the position's occupancy
// they tell at once whether a piece can capture at all, and on a ray which
// piece it meets first.
#pragma once

#include <array>
#include <cstddef>

#include "core/bitboard.h"
#include "core/types.h"

// The eight line steps, in the queen's generation order; a ray is named by
// its place here.
constexpr int LINE_DIRECTIONS = 8;
inline constexpr int8_t LINE_STEPS[LINE_DIRECTIONS] = {1, 17, 16, 15, -1, -17, -16, -15};

using SquareSets = std::array<Bitboard, BOARD_SQUARES>;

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

// By ray (LINE_STEPS order) and origin bit: the squares of the ray.
inline constexpr std::array<SquareSets, LINE_DIRECTIONS> RAYS = [] {
  std::array<SquareSets, LINE_DIRECTIONS> rays{};
  for (int k = 0; k < LINE_DIRECTIONS; k++)
    rays[static_cast<std::size_t>(k)] = Reach(&LINE_STEPS[k], 1, true);
  return rays;
}();

// The ray of a line step, by step + LINE_STEP_OFFSET; -1 for a step on no
// line. Constant-folded where the step is known at compile time.
constexpr int LINE_STEP_OFFSET = 17;
inline constexpr std::array<int8_t, 2 * LINE_STEP_OFFSET + 1> RAY_OF_STEP = [] {
  std::array<int8_t, 2 * LINE_STEP_OFFSET + 1> ray{};
  for (auto& r : ray) r = -1;
  for (int k = 0; k < LINE_DIRECTIONS; k++)
    ray[static_cast<std::size_t>(LINE_STEPS[k] + LINE_STEP_OFFSET)] = static_cast<int8_t>(k);
  return ray;
}();
constexpr int RayOfStep(int step) {
  return RAY_OF_STEP[static_cast<std::size_t>(step + LINE_STEP_OFFSET)];
}

// Of the pieces in set, all on one ray with step: the one met first from
// the ray's origin, none when set is empty. Without a branch: the highest
// bit is sought in set with bit 0 added, and kept only when it is in set.
constexpr Bitboard NearestOnRay(Bitboard set, int step) {
  return step > 0 ? set & (~set + 1)
                  : set & (Bitboard{1} << (BOARD_SQUARES - 1 - __builtin_clzll(set | 1)));
}
