// The initial position, built directly in code (the game's set-ups, from
// the initial position or from FEN, are the session's: NewGame and
// SetupPosition).
#pragma once

struct Position;

// Board, lists, records, tallies and pawn files of the initial position;
// keys and sums are left to the caller.
void InitStartPosition(Position& pos);
