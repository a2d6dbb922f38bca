// Whole-position set-ups: the initial position and FEN texts.
#pragma once

// Resets the engine to the initial position and clears the game statistics.
// Leaves the clock, the limits, force mode, the table and the protocol as
// they are.
void NewGame();
// Builds the initial position in code; reached through InitHashKeys.
void InitStartPosition();
// Sets the position from a FEN text and prints its key line. On a rejected
// text prints nothing, returns false and leaves the position as it was.
bool SetupPosition(const char* text);
