// The staged move picker: hands out a node's moves one at a time, best
// score first. The table's move goes first, before anything is generated;
// the list is generated only when the node goes on past it.
#pragma once

#include "movegen/movegen.h"
#include "search/tt.h"

// What a node's move count holds until the picker has generated the list.
constexpr unsigned PICK_COUNT_UNKNOWN = 999;

// The index-th move of the node, or MOVE_NONE when the node has no move
// left. Callers start with index 0 and count = PICK_COUNT_UNKNOWN and go up
// by one while index < count; the picker sets count when it generates.
// found is the probe's flag and entry its copy: a table move that is not
// the position's clears found and is not handed out. capturesOnly picks
// from the quiescence list. Each pick is one step of a selection sort over
// list: decreasing score, ties in generation order.
Move PickMove(MoveList& list, unsigned index, unsigned& count, bool& found, const HashEntry& entry,
              int side, bool capturesOnly);
