// The game as played since the last set-up, kept so that a GUI's take-back
// (xboard's undo and remove) finds the engine on the GUI's board.
#pragma once

struct Position;

// Forgets every recorded move: a new game or a set-up starts here.
void ClearGameRecord();
// Keeps the whole position, as it is before a game move is played.
void RecordGameMove(Position& pos);
// Takes back up to plies game moves, newest first, restoring the position,
// its keys, repetition history, counters and evaluation sums exactly as
// they were. Returns how many were taken back (0 on an empty record).
int TakeBackGameMoves(Position& pos, int plies);
