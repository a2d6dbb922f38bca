// The principal-variation rows: for each ply, the best line found below the
// latest node of that ply that raised its alpha. Row 0 is the engine's own
// line: its first move is the move played, its second the ponder move.
#pragma once

#include <cstdint>

#include "core/types.h"

constexpr int PV_ROWS = 100;       // plies 0..99
constexpr int PV_MOVES_MAX = 100;  // moves a row can hold

struct PvRow {
  uint8_t length;  // moves in use; 0 = an empty row
  Move moves[PV_MOVES_MAX];
};

