// Playing moves on the position and taking them back.
#pragma once

#include "core/types.h"

struct Position;

// Plays a move generated for the current position and side to move; pushes
// a new state record, after keeping in the current one what the take-back
// needs (the running sums included). The caller tests legality afterwards.
void MakeMove(Position& pos, Move move);
// Takes back the move made last, given the same word; the running sums
// come back as they were before it.
void UnmakeMove(Position& pos, Move move);
// Passes the turn (null-move search); the caller completes it.
void MakeNullMove(Position& pos);
void UnmakeNullMove(Position& pos);
