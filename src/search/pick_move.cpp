#include "search/pick_move.h"

#include <algorithm>
#include <utility>

#include "movegen/hash_move.h"
#include "search/ordering.h"

namespace {

// A fresh list is picked by walking it for this many picks before it is
// indexed: a node that cuts off at once needs no index.
constexpr unsigned PICK_SCANS = 2;

constexpr uint64_t Bit(unsigned k) { return uint64_t{1} << k; }

// The list of the node, scored for picking.
unsigned Generate(MoveList& list, bool capturesOnly) {
  if (capturesOnly) return static_cast<unsigned>(GenerateOrderedCaptures(list));
  return static_cast<unsigned>(GenerateOrderedMoves(list, nullptr));
}

// Enters list positions first..count - 1 in the index by score. Every
// score's word is cleared first, then set, so that none needs a test.
void IndexByScore(PickList& list, unsigned first, unsigned count) {
  list.indexed = true;
  for (uint64_t& w : list.scoresLeft) w = 0;
  for (unsigned k = first; k < count; k++) list.atScore[MoveScore(list[k])] = 0;
  for (unsigned k = first; k < count; k++) {
    const unsigned s = MoveScore(list[k]);
    list.atScore[s] |= Bit(k);
    list.scoresLeft[s / 64] |= Bit(s % 64);
  }
}

// Brings the best of list[index..count - 1] to index; the first of equal
// scores wins, so ties keep their order. The best score is found first, in
// a loop without branches that the compiler runs several moves at a time;
// the first move bearing it is then the one a scan for it stops at.
Move SelectByScan(PickList& list, unsigned index, unsigned count) {
  unsigned top = 0;
  for (unsigned k = index; k < count; k++) top = std::max(top, MoveScore(list[k]));
  unsigned best = index;
  while (MoveScore(list[best]) != top) best++;
  std::swap(list[index], list[best]);
  return list[index];
}

// The same step through the index: the best score left is its highest
// bit, the first move bearing it the lowest position at that score. The
// move the swap moves out of index goes to the best move's position.
Move SelectByIndex(PickList& list, unsigned index) {
  int word = PICK_SCORE_WORDS - 1;
  while (word >= 0 && list.scoresLeft[word] == 0) word--;
  if (word < 0) return MOVE_NONE;
  const unsigned top = word * 64 + 63 - __builtin_clzll(list.scoresLeft[word]);
  uint64_t& atTop = list.atScore[top];
  const unsigned best = __builtin_ctzll(atTop);
  atTop &= atTop - 1;
  if (atTop == 0) list.scoresLeft[word] &= ~Bit(top % 64);
  if (best != index) {
    list.atScore[MoveScore(list[index])] ^= Bit(index) | Bit(best);
    std::swap(list[index], list[best]);
  }
  return list[index];
}

// Lists that go on past the first picks are indexed, if short enough.
Move Select(PickList& list, unsigned index, unsigned count) {
  if (index >= count || count > static_cast<unsigned>(MAX_MOVES)) return MOVE_NONE;
  if (list.indexed) return SelectByIndex(list, index);
  if (index >= PICK_SCANS && count <= PICK_INDEXED_MAX) {
    IndexByScore(list, index, count);
    return SelectByIndex(list, index);
  }
  return SelectByScan(list, index, count);
}

// The first pick from a list, which generates it: index 0, or index 1
// after the table's move went out ungenerated.
Move PickFirst(PickList& list, unsigned index, unsigned& count, bool& found, const HashEntry& entry,
               int side, bool capturesOnly) {
  if (index == 0) {
    if (found) {
      if (HashMoveValid(entry.move, side)) return entry.move;
      found = false;
    }
    count = Generate(list.moves, capturesOnly);
    list.indexed = false;
    return Select(list, 0, count);
  }
  // The table's move went out at index 0 ungenerated. Generate with it
  // marked, so it can be moved among the moves already handed out.
  const Move hashMove = entry.move;
  count = static_cast<unsigned>(GenerateOrderedMoves(list.moves, &hashMove));
  list.indexed = false;
  if (count <= 1) return MOVE_NONE;
  for (unsigned k = 1; k < count; k++) {
    if (MoveScore(list[k]) == SCORE_HASH_MOVE) {
      std::swap(list[0], list[k]);
      break;
    }
  }
  return Select(list, index, count);
}

}  // namespace

Move PickMove(PickList& list, unsigned index, unsigned& count, bool& found, const HashEntry& entry,
              int side, bool capturesOnly) {
  if (index == 0 || (index == 1 && found))
    return PickFirst(list, index, count, found, entry, side, capturesOnly);
  // A count still unknown here means the list was never generated.
  return Select(list, index, count);
}
