// Playing moves on the position and taking them back.
#pragma once

#include "core/types.h"

// Plays a move generated for the current position and side to move; pushes
// a new state record. The caller stores valOpn/valEnd into the current
// record first and tests legality afterwards.
void MakeMove(Move move);
// Takes back the move made last, given the same word.
void UnmakeMove(Move move);
// Passes the turn (null-move search); the caller completes it.
void MakeNullMove();
void UnmakeNullMove();
