// A from-scratch check of the whole position: board against piece lists,
// tallies, pawn tables and key. Debug builds assert it at set-ups; tests and
// the fuzzer call it after every step.
#pragma once

#include <string>

struct Position;

// True when every invariant of the position holds; otherwise false, with
// the first broken one described in *why (if given).
bool PositionIsConsistent(Position& pos, std::string* why = nullptr);
