#include "search/pick_move.h"

#include <algorithm>
#include <utility>

#include "movegen/hash_move.h"
#include "search/ordering.h"

namespace {

// Both generators hand their lists back scored.
unsigned Generate(MoveList& list, bool capturesOnly) {
  return static_cast<unsigned>(capturesOnly ? GenerateCaptures(list)
                                            : GenerateMoves(list, GEN_SCORED, nullptr));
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
    count = static_cast<unsigned>(GenerateMoves(list, GEN_SCORED, &hashMove));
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
