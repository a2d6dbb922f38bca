// Perft: counting the leaves of the legal move tree.
#pragma once

#include <cstdint>

#include "core/position.h"

// MakeMove pushes the record of ply + 1, so it needs ply below the last.
constexpr int MAKE_MOVE_PLY_MAX = STATE_PLY_MAX - 1;

// Adds to leaves the number of legal move sequences of length depth from the
// current position, every leaf made and tested; the position is unchanged
// on return. A depth of 0 or less makes and takes back the root moves and
// counts nothing. Never makes a move that would pass the state stack's last
// ply: the levels beyond it count nothing.
void Perft(Position& pos, int depth, uint64_t& leaves);
