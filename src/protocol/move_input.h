// Coordinate moves in and out.
#pragma once

// Finds the legal move of the position written as text, plays it as a game
// move and returns true; false, with nothing changed, if there is none.
bool ParseMoveText(const char* text);
