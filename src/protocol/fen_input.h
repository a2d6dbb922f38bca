// A position from the GUI's FEN text (setboard, position fen).
#pragma once

class Engine;

// Sets the game from a FEN text and prints its key line; false, with
// nothing printed and the game as it was, for a rejected text.
bool SetUpFromFen(Engine& engine, const char* text);
