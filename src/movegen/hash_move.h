// Checking a transposition-table move against the current position before
// it is tried ahead of generation.
#pragma once

#include "core/types.h"

struct Position;

// True when move (score byte ignored) is a move the generator would give
// side in the current position. Only a key collision or an empty slot
// (flags 0xFF) brings anything else, and a move that is not the position's
// would corrupt it when made.
bool HashMoveValid(Position& pos, Move move, int side);
