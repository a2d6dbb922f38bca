// The game as played since the last set-up, kept so that a GUI's take-back
// (xboard's undo and remove) finds the engine on the GUI's board.
#pragma once

#include <deque>

#include "core/snapshot.h"

struct Position;

class GameRecord {
 public:
  // Forgets every recorded move: a new game or a set-up starts here.
  void Clear();
  // Keeps the whole position, as it is before a game move is played.
  void Record(Position& pos);
  // Takes back up to plies game moves, newest first, restoring the
  // position, its keys, repetition history, counters and evaluation sums
  // exactly as they were. Returns how many were taken back (0 on an empty
  // record).
  int TakeBack(Position& pos, int plies);

 private:
  std::deque<PositionSnapshot> moves_;
};
