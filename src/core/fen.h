// FEN text in and out.
#pragma once

#include <string>

struct Position;

// Parses a FEN text into the position (ply 0 only). False for a text it
// cannot read; the position is then partly overwritten, so callers keep a
// snapshot.
bool ReadFen(Position& pos, const char* text);
// The current position as one FEN line, without a newline.
std::string FenString(Position& pos);
