// Moves written by hand in tests: "e2e4" plus the flags the generator
// would give it.
#pragma once

#include "core/position.h"
#include "core/types.h"

inline Square SquareNamed(const char* name) { return MakeSquare(name[0] - 'a', name[1] - '1'); }

// The side to move's listed piece on the first square goes to the second.
// Index 0 (no such entry) is left for the caller to reject.
inline Move HandMove(const Position& pos, const char* text, unsigned flags) {
  const Square from = SquareNamed(text), to = SquareNamed(text + 2);
  const PieceList& list = pos.pieceLists[pos.wtm];
  int i = list.First();
  while (i != 0 && list.square[i] != from) i = list.next[i];
  return MakeMoveWord(to, i, flags);
}
