#include "search/pick_move.h"

#include <algorithm>
#include <utility>

#include "search/worker.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "movegen/hash_move.h"
#include "search/ordering.h"

namespace {

// A fresh list is picked by walking it for this many picks before it is
// indexed: a node that cuts off at once needs no index.
constexpr unsigned PICK_SCANS = 2;

constexpr uint64_t Bit(unsigned k) { return uint64_t{1} << k; }

// The list of the node, scored for picking.
unsigned Generate(Worker& w, MoveList& list, bool capturesOnly) {
  if (capturesOnly) return static_cast<unsigned>(GenerateOrderedCaptures(w, list));
  return static_cast<unsigned>(GenerateOrderedMoves(w, list, nullptr));
}

// Enters list positions first..count - 1 in the index by score: the
// scores present are ranked in increasing order, then each move entered at
// its score's rank. Only the ranks in use are cleared.
void IndexByScore(PickList& list, unsigned first, unsigned count) {
  constexpr unsigned SCORES = 256;
  constexpr unsigned SCORE_WORDS = SCORES / 64;
  list.indexed = true;
  uint64_t present[SCORE_WORDS] = {};
  for (unsigned k = first; k < count; k++) {
    const unsigned s = MoveScore(list[k]);
    present[s / 64] |= Bit(s % 64);
  }
  uint8_t rankOf[SCORES];  // read only at the scores present
  unsigned ranks = 0;
  for (unsigned w = 0; w < SCORE_WORDS; w++) {
    for (uint64_t scores = present[w]; scores != 0; scores &= scores - 1) {
      rankOf[w * 64 + __builtin_ctzll(scores)] = static_cast<uint8_t>(ranks);
      list.atRank[ranks++] = 0;
    }
  }
  list.ranksLeft = ranks == 64 ? ~uint64_t{0} : Bit(ranks) - 1;
  for (unsigned k = first; k < count; k++) {
    const unsigned r = rankOf[MoveScore(list[k])];
    list.rankAt[k] = static_cast<uint8_t>(r);
    list.atRank[r] |= Bit(k);
  }
}

// The position of the best of list[first..count - 1], the first of equal
// scores: the best score is found first, then the first move bearing it.
unsigned BestByWalk(const PickList& list, unsigned first, unsigned count) {
  unsigned top = 0;
  for (unsigned k = first; k < count; k++) top = std::max(top, MoveScore(list[k]));
  unsigned best = first;
  while (MoveScore(list[best]) != top) best++;
  return best;
}

#if defined(__SSE2__)
// Four moves from k on, as one vector.
__m128i FourMoves(const PickList& list, unsigned k) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&list.moves[k]));
}

// The best score of list[first..count - 1], for at least four moves: a
// score is its move's top byte, so the bytewise maximum of the moves holds
// the best in a top byte. The last four end at count and may overlap the
// ones before, which changes no maximum.
unsigned TopScore(const PickList& list, unsigned first, unsigned count) {
  __m128i top = FourMoves(list, count - 4);
  for (unsigned k = first; k + 4 < count; k += 4) top = _mm_max_epu8(top, FourMoves(list, k));
  top = _mm_srli_epi32(top, 24);
  top = _mm_max_epu8(top, _mm_srli_si128(top, 8));
  top = _mm_max_epu8(top, _mm_srli_si128(top, 4));
  return static_cast<unsigned>(_mm_cvtsi128_si32(top));
}

// The first position from first on whose move bears score, for a score one
// of them bears.
unsigned FirstWithScore(const PickList& list, unsigned first, unsigned count, unsigned score) {
  const __m128i wanted = _mm_set1_epi32(static_cast<int>(score));
  for (unsigned k = first;; k += 4) {
    k = std::min(k, count - 4);
    const __m128i scores = _mm_srli_epi32(FourMoves(list, k), 24);
    const int hits = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(scores, wanted)));
    if (hits != 0) return k + __builtin_ctz(static_cast<unsigned>(hits));
  }
}

// The same, four moves at a time where there are four: the walk's maximum
// comes out as a branch on each score, which the processor often guesses
// wrong.
unsigned BestPosition(const PickList& list, unsigned first, unsigned count) {
  if (count - first < 4) return BestByWalk(list, first, count);
  return FirstWithScore(list, first, count, TopScore(list, first, count));
}
#else
unsigned BestPosition(const PickList& list, unsigned first, unsigned count) {
  return BestByWalk(list, first, count);
}
#endif

// Brings the best of list[index..count - 1] to index; the first of equal
// scores wins, so ties keep their order.
Move SelectByScan(PickList& list, unsigned index, unsigned count) {
  const unsigned best = BestPosition(list, index, count);
  std::swap(list[index], list[best]);
  return list[index];
}

// The same step through the index: the best score left is the highest
// rank left, the first move bearing it the lowest position at that rank.
// The move the swap moves out of index goes to the best move's position.
// No branches: the step runs ahead, beside the search of the move before.
void SelectByIndex(PickList& list, unsigned index) {
  const unsigned top = 63 - __builtin_clzll(list.ranksLeft);
  uint64_t& atTop = list.atRank[top];
  const unsigned best = __builtin_ctzll(atTop);
  atTop &= atTop - 1;
  list.ranksLeft &= ~(uint64_t{atTop == 0} << top);
  const unsigned displaced = list.rankAt[index];
  list.atRank[displaced] ^= Bit(index) ^ Bit(best);
  list.rankAt[best] = static_cast<uint8_t>(displaced);
  std::swap(list[index], list[best]);
}

// An indexed list has the move for index in place already: the step for
// the next one is taken at once.
Move NextByIndex(PickList& list, unsigned index, unsigned count) {
  const Move m = list[index];
  if (index + 1 < count) SelectByIndex(list, index + 1);
  return m;
}

// Lists that go on past the first picks are indexed, if short enough.
Move Select(PickList& list, unsigned index, unsigned count) {
  if (index >= count || count > static_cast<unsigned>(MAX_MOVES)) return MOVE_NONE;
  if (list.indexed) return NextByIndex(list, index, count);
  if (index >= PICK_SCANS && count <= PICK_INDEXED_MAX) {
    IndexByScore(list, index, count);
    SelectByIndex(list, index);
    return NextByIndex(list, index, count);
  }
  return SelectByScan(list, index, count);
}

// The first pick from a list, which generates it: index 0, or index 1
// after the table's move went out ungenerated.
Move PickFirst(Worker& w, PickList& list, unsigned index, unsigned& count, bool& found,
               const HashEntry& entry, int side, bool capturesOnly) {
  if (index == 0) {
    if (found) {
      if (HashMoveValid(w.pos, entry.move, side)) return entry.move;
      found = false;
    }
    count = Generate(w, list.moves, capturesOnly);
    list.indexed = false;
    return Select(list, 0, count);
  }
  // The table's move went out at index 0 ungenerated. Generate with it
  // marked, so it can be moved among the moves already handed out.
  const Move hashMove = entry.move;
  count = static_cast<unsigned>(GenerateOrderedMoves(w, list.moves, &hashMove));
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

Move PickMove(Worker& w, PickList& list, unsigned index, unsigned& count, bool& found,
              const HashEntry& entry, int side, bool capturesOnly) {
  if (index == 0 || (index == 1 && found))
    return PickFirst(w, list, index, count, found, entry, side, capturesOnly);
  // A count still unknown here means the list was never generated.
  return Select(list, index, count);
}
