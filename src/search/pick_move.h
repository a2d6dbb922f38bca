// The staged move picker: hands out a node's moves one at a time, best
// score first. The table's move goes first, before anything is generated;
// the list is generated only when the node goes on past it.
#pragma once

#include <cstdint>

#include "movegen/movegen.h"
#include "search/tt.h"

struct Position;
struct Worker;

// What a node's move count holds until the picker has generated the list.
constexpr unsigned PICK_COUNT_UNKNOWN = 999;

// Lists up to this long are picked through an index by score (one bit per
// list position in a 64-bit word); longer ones, which only set-up positions
// with many promoted pieces reach, by walking the list at every pick.
constexpr unsigned PICK_INDEXED_MAX = 64;

// A node's move list and the picker's index of the moves still to hand out.
// The index ranks the distinct scores of the indexed moves, 0 the lowest; a
// list of at most 64 moves has at most 64 of them, so one word says which
// ranks have moves left: bit r of ranksLeft is set while atRank[r] has any,
// and bit k of atRank[r] while list position k holds one of them and its
// score has rank r, which rankAt[k] tells.
struct PickList {
  MoveList moves;
  bool indexed;
  uint64_t ranksLeft;
  uint64_t atRank[PICK_INDEXED_MAX];
  uint8_t rankAt[PICK_INDEXED_MAX];

  Move& operator[](unsigned k) { return moves[k]; }
  const Move& operator[](unsigned k) const { return moves[k]; }
};

// The index-th move of the node, or MOVE_NONE when the node has no move
// left. Callers start with index 0 and count = PICK_COUNT_UNKNOWN and go up
// by one while index < count; the picker sets count when it generates.
// found is the probe's flag and entry its copy: a table move that is not
// the position's clears found and is not handed out. capturesOnly picks
// from the quiescence list. Each pick is one step of a selection sort over
// list: decreasing score, ties in generation order; the best move is
// swapped with the one at index.
Move PickMove(Worker& w, PickList& list, unsigned index, unsigned& count, bool& found,
              const HashEntry& entry, int side, bool capturesOnly);
