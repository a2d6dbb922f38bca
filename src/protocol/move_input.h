// Coordinate moves in: the text a GUI or a person sends, matched against
// the legal moves of the position.
#pragma once

#include "core/move_text.h"
#include "core/types.h"

class Engine;
struct Position;

// The legal move of the position that MoveToText writes as text, or
// MOVE_NONE. Not while a search runs: it tries the moves on the board.
Move FindLegalMove(Position& pos, const char* text);
// Finds the legal move of the position written as text, plays it as a game
// move and returns true; false, with nothing changed, if there is none. The
// text is compared with what MoveToText writes for each legal move, so
// exactly what the engine prints is accepted.
bool ParseMoveText(Engine& engine, Position& pos, const char* text);
