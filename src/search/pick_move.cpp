#include "search/pick_move.h"

#include <algorithm>
#include <utility>

#include "movegen/hash_move.h"
#include "search/ordering.h"

namespace {

// The list of the node, scored for picking.
unsigned Generate(MoveList& list, bool capturesOnly) {
  if (capturesOnly) {
    const int count = GenerateCaptures(list);
    OrderCaptures(list, count);
    return static_cast<unsigned>(count);
  }
  const int count = GenerateMoves(list);
  OrderMoves(list, count, nullptr);
  return static_cast<unsigned>(count);
}

// Brings the best of list[index..count - 1] to index; the first of equal
// scores wins, so ties keep their order. The best score is found first, in
// a loop without branches that the compiler runs several moves at a time;
// the first move bearing it is then the one a scan for it stops at.
Move Select(MoveList& list, unsigned index, unsigned count) {
  if (index >= count || count > static_cast<unsigned>(MAX_MOVES)) return MOVE_NONE;
  unsigned top = 0;
  for (unsigned k = index; k < count; k++) top = std::max(top, MoveScore(list[k]));
  unsigned best = index;
  while (MoveScore(list[best]) != top) best++;
  std::swap(list[index], list[best]);
  return list[index];
}

}  // namespace

Move PickMove(MoveList& list, unsigned index, unsigned& count, bool& found, const HashEntry& entry,
              int side, bool capturesOnly) {
  if (index == 0) {
    if (found) {
      if (HashMoveValid(entry.move, side)) return entry.move;
      found = false;
    }
    count = Generate(list, capturesOnly);
    return Select(list, 0, count);
  }
  if (index == 1 && found) {
    // The table's move went out at index 0 ungenerated. Generate with it
    // marked, so it can be moved among the moves already handed out.
    const Move hashMove = entry.move;
    count = static_cast<unsigned>(GenerateMoves(list));
    OrderMoves(list, static_cast<int>(count), &hashMove);
    if (count <= 1) return MOVE_NONE;
    for (unsigned k = 1; k < count; k++) {
      if (MoveScore(list[k]) == SCORE_HASH_MOVE) {
        std::swap(list[0], list[k]);
        break;
      }
    }
  }
  // A count still unknown here means the list was never generated.
  return Select(list, index, count);
}
