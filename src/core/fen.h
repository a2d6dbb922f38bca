// FEN text in and out.
#pragma once

#include <string>

// Parses a FEN text into the position (ply 0 only). False for a text it
// cannot read; the position is then partly overwritten, so callers keep a
// snapshot.
bool ReadFen(const char* text);
// The current position as one FEN line, without a newline.
std::string FenString();
