// Game totals kept across the searches of one game.
#pragma once

#include <cstdint>

extern uint64_t totalNodes;
extern double totalTime;  // microseconds

// Node and time totals of the game just ended (xboard and console).
void PrintGameTotals();
