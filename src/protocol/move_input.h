// Coordinate moves in and out: from-square, to-square, and a lowercase
// letter for a promotion (e2e4, e7e8q). Castling is the king's two-square
// move.
#pragma once

#include "core/types.h"

// Room for the longest text and its NUL.
constexpr int MOVE_TEXT_SIZE = 6;

// Writes move as coordinate text; side names the list holding the mover
// (the side to move for a root move, the other side for its reply).
void MoveToText(Move move, int side, char* out);
// Finds the legal move of the position written as text, plays it as a game
// move and returns true; false, with nothing changed, if there is none. The
// text is compared with what MoveToText writes for each legal move, so
// exactly what the engine prints is accepted.
bool ParseMoveText(const char* text);
// The legal move of the position that MoveToText writes as text, or
// MOVE_NONE. Lists the moves in rootMoves: not while a search runs.
Move FindLegalMove(const char* text);
