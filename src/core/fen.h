// FEN text in and out.
#pragma once

#include <string>

struct Position;

// Parses a FEN text into the position (ply 0 only), with its castling set-up:
// standard chess's, or with chess960 Chess960's, whose castling field may
// also be X-FEN's or Shredder-FEN's. False for a text it cannot read; the
// position is then partly overwritten, so callers keep a snapshot.
bool ReadFen(Position& pos, const char* text, bool chess960 = false);
// The current position as one FEN line, without a newline; the castling
// field as X-FEN writes it (KQkq for every standard game).
std::string FenString(Position& pos);
