#include "search/tt.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/position.h"
#include "core/zobrist.h"
#include "search/probe.h"
#include "search/shared.h"
#include "search/tables.h"
#include "test_state.h"

namespace {

using HashStartup = EngineTest;

constexpr uint64_t KEY = 0x0123456789abcdefULL;
constexpr uint64_t OTHER_KEY = KEY ^ 1;  // differs from KEY in one bit only
const Move MOVE_A = MakeMoveWord(0x34, 3, 0, 17);
const Move MOVE_B = MakeMoveWord(0x22, 5, MOVE_CAPTURE);
const Move PV_MOVE = MakeMoveWord(0x44, 7, 0);
constexpr int MATE = 32000;

// Every test starts from an empty 1 MB table at ply 4 and leaves the
// start-up size behind.
class HashTableTest : public EngineTest {
 protected:
  void SetUp() override {
    ResizeHash(testEngine.shared, 1);
    ClearHash(testEngine.shared);
    w.stats.hashProbes = w.stats.hashCutoffs = w.stats.hashHits = 0;
    testEngine.shared.control.stop = false;
    pos.ply = 4;
    w.pvTable[pos.ply] = PvRow{3, {PV_MOVE, MOVE_B, MOVE_A}};
    pos.hashKey = KEY;
  }
  void TearDown() override {
    testEngine.shared.control.stop = false;
    pos.ply = 0;
    testEngine.shared.table.SetShared(false);
    ClearHash(testEngine.shared);
    ResizeHash(testEngine.shared, DEFAULT_HASH_MEGABYTES);
  }
  // Stores under hashKey as a node that found nothing in the table.
  void Store(int depth, int origAlpha, int best, int beta, bool cutoff, Move move = MOVE_A,
             bool found = false) {
    StoreHash(w, depth, static_cast<int16_t>(origAlpha), static_cast<int16_t>(best),
              static_cast<int16_t>(beta), 1, found, cutoff, move);
  }
  HashEntry Stored(uint64_t key = KEY) {
    const TranspositionTable::Probe probe = testEngine.shared.table.Find(key);
    EXPECT_TRUE(probe.found);
    return probe.entry;
  }
  bool Holds(uint64_t key) { return testEngine.shared.table.Find(key).found; }
  // Fills the table with new keys until it holds `count` entries.
  void FillTo(size_t count) {
    for (uint64_t k = 1; testEngine.shared.table.Size() < count; k++) {
      pos.hashKey = k << 32;
      Store(1, 0, 0, 1, false);
    }
    pos.hashKey = KEY;
  }
};

TEST_F(HashStartup, TableHoldsAMillionEntriesEmpty) {
  EXPECT_EQ(testEngine.shared.entryLimit, 1000000);
  EXPECT_EQ(testEngine.shared.table.Size(), 0u);
  EXPECT_GE(testEngine.shared.table.Capacity(), 1000000u);
}

TEST_F(HashTableTest, EntryLayout) {
  HashEntry entry{};
  EXPECT_EQ(entry.score, 0);
  EXPECT_EQ(entry.move, 0u);
  EXPECT_EQ(entry.depth, 0u);
  EXPECT_EQ(entry.bound, BOUND_NONE);
  entry.depth = 127;
  entry.bound = BOUND_LOWER;
  EXPECT_EQ(entry.depth, 127u);  // neither field spills into the other
  EXPECT_EQ(entry.bound, BOUND_LOWER);
}

// What a node stores: score negated, the bound its result gives, the move.
TEST_F(HashTableTest, StoreSetsScoreBoundAndMove) {
  struct Case {
    const char* what;
    int depth, origAlpha, best, beta;
    bool cutoff;
    int score;
    unsigned bound;
    Move move;
    unsigned depthField;
  };
  const Case cases[] = {
      {"failed low", 6, 15, 15, 40, false, -15, BOUND_UPPER, MOVE_A, 6},
      {"failed high", 6, -20, -20, 15, true, -15, BOUND_LOWER, MOVE_A, 6},
      {"exact: the move comes from the ply's pv row", 6, 10, 30, 40, false, -30, BOUND_EXACT,
       PV_MOVE, 6},
      {"a cut-off wins over a raised alpha", 6, 10, 30, 40, true, -40, BOUND_LOWER, MOVE_A, 6},
      {"depth keeps its low 7 bits", 130, 15, 15, 40, false, -15, BOUND_UPPER, MOVE_A, 2},
      {"mate scores are stored as they are", 3, 0, MATE - 7, MATE - 1, false, -(MATE - 7),
       BOUND_EXACT, PV_MOVE, 3},
      {"mated scores too", 3, 7 - MATE, 7 - MATE, 0, false, MATE - 7, BOUND_UPPER, MOVE_A, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearHash(testEngine.shared);
    Store(c.depth, c.origAlpha, c.best, c.beta, c.cutoff);
    ASSERT_EQ(testEngine.shared.table.Size(), 1u);
    HashEntry e = Stored();
    EXPECT_EQ(e.score, c.score);
    EXPECT_EQ(e.bound, c.bound);
    EXPECT_EQ(e.move, c.move);  // with its score byte
    EXPECT_EQ(e.depth, c.depthField);
  }
}

// Store one entry, probe it: cut-off, hit or miss, and the counters.
TEST_F(HashTableTest, ProbeCutsOnlyWhenDepthAndBoundAllow) {
  enum Outcome { MISS, HIT, CUT };
  struct Case {
    const char* what;
    int depth, origAlpha, best, beta;
    bool cutoff;  // the stored node
    int probeDepth, alpha, beta2;
    Outcome outcome;
  };
  const Case cases[] = {
      {"exact, same depth", 5, 0, 20, 50, false, 5, -100, 100, CUT},
      {"exact, shallower probe", 5, 0, 20, 50, false, 0, 30, 31, CUT},
      {"exact, any window", 5, 0, 20, 50, false, 5, 500, 501, CUT},
      {"exact, deeper probe", 5, 0, 20, 50, false, 6, -100, 100, HIT},
      {"exact, negative probe depth", 5, 0, 20, 50, false, -1, -100, 100, CUT},
      {"upper 40 at alpha -40", 5, -40, -40, 0, false, 5, -40, 0, CUT},
      {"upper 40 at alpha -39", 5, -40, -40, 0, false, 5, -39, 0, CUT},
      {"upper 40 at alpha -41", 5, -40, -40, 0, false, 5, -41, 0, HIT},
      {"upper, deeper probe", 5, -40, -40, 0, false, 6, 100, 101, HIT},
      {"lower -120 at beta 120", 5, 0, 0, 120, true, 5, 0, 120, CUT},
      {"lower -120 at beta 119", 5, 0, 0, 120, true, 5, 0, 119, CUT},
      {"lower -120 at beta 121", 5, 0, 0, 120, true, 5, 0, 121, HIT},
      {"lower, deeper probe", 5, 0, 0, 120, true, 6, -500, -499, HIT},
      {"upper mate bound at its own alpha", 3, MATE - 9, MATE - 9, MATE - 1, false, 3, MATE - 9,
       MATE - 1, CUT},
      {"upper mate bound one below", 3, MATE - 9, MATE - 9, MATE - 1, false, 3, MATE - 10, MATE - 1,
       HIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearHash(testEngine.shared);
    w.stats.hashProbes = w.stats.hashCutoffs = w.stats.hashHits = 0;
    Store(c.depth, c.origAlpha, c.best, c.beta, c.cutoff);
    w.pvTable[pos.ply].length = 3;

    HashEntry entry{};
    bool found = false;
    bool cut = ProbeHash(w, c.probeDepth, static_cast<int16_t>(c.alpha),
                         static_cast<int16_t>(c.beta2), entry, found);
    EXPECT_EQ(cut, c.outcome == CUT);
    EXPECT_EQ(found, c.outcome == HIT);
    EXPECT_EQ(w.stats.hashProbes, 1u);
    EXPECT_EQ(w.stats.hashCutoffs, c.outcome == CUT ? 1u : 0u);
    EXPECT_EQ(w.stats.hashHits, c.outcome == HIT ? 1u : 0u);
    // A cut-off leaves this ply without a line of its own.
    EXPECT_EQ(w.pvTable[pos.ply].length, c.outcome == CUT ? 0 : 3);
    HashEntry s = Stored();
    EXPECT_EQ(entry.score, s.score);
    EXPECT_EQ(entry.move, s.move);
    EXPECT_EQ(entry.depth, s.depth);
    EXPECT_EQ(entry.bound, s.bound);
  }
}

// Mate scores are not re-based on the distance from the root: a mate
// stored five plies down reads the same from ply 1.
TEST_F(HashTableTest, MateScoresReadTheSameAtAnyPly) {
  pos.ply = 6;
  w.pvTable[pos.ply].moves[0] = PV_MOVE;
  Store(4, 0, MATE - 9, MATE - 1, false);
  pos.ply = 1;
  HashEntry entry{};
  bool found = false;
  EXPECT_TRUE(ProbeHash(w, 4, 0, MATE - 1, entry, found));
  EXPECT_EQ(-entry.score, MATE - 9);
  EXPECT_EQ(entry.move, PV_MOVE);
}

TEST_F(HashTableTest, EntryWithoutBoundOnlyOffersItsMove) {
  HashEntry e{};
  e.score = -50;
  e.move = MOVE_B;
  e.depth = 9;
  testEngine.shared.table.Insert(KEY, e);
  HashEntry entry{};
  bool found = false;
  EXPECT_FALSE(ProbeHash(w, 1, -1000, 1000, entry, found));
  EXPECT_TRUE(found);
  EXPECT_EQ(entry.move, MOVE_B);
  EXPECT_EQ(w.stats.hashHits, 1u);
}

TEST_F(HashTableTest, AbsentKeysAndStoppedSearchesMiss) {
  Store(5, 0, 20, 50, false);  // exact under KEY
  const HashEntry untouched{-1, MOVE_B, 1, BOUND_LOWER};

  struct Case {
    const char* what;
    uint64_t key;
    bool stopped;
  };
  const Case cases[] = {
      {"a key one bit away", OTHER_KEY, false},
      {"the zero key", 0, false},
      {"the stored key after stop", KEY, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pos.hashKey = c.key;
    testEngine.shared.control.stop = c.stopped;
    HashEntry entry = untouched;
    bool found = false;
    EXPECT_FALSE(ProbeHash(w, 0, -100, 100, entry, found));
    EXPECT_FALSE(found);
    EXPECT_EQ(entry.score, untouched.score);
    EXPECT_EQ(entry.move, untouched.move);
    EXPECT_EQ(w.stats.hashProbes + w.stats.hashCutoffs + w.stats.hashHits, 0u);
    EXPECT_EQ(w.pvTable[pos.ply].length, 3);
  }
  testEngine.shared.control.stop = false;
  pos.hashKey = KEY;
  HashEntry entry{};
  bool found = false;
  EXPECT_TRUE(ProbeHash(w, 0, -100, 100, entry, found));
}

TEST_F(HashTableTest, NewestResultOverwritesWhateverTheDepth) {
  Store(9, 0, 20, 50, false);
  Store(2, 15, 15, 40, false, MOVE_B, true);
  EXPECT_EQ(testEngine.shared.table.Size(), 1u);
  HashEntry e = Stored();
  EXPECT_EQ(e.depth, 2u);
  EXPECT_EQ(e.bound, BOUND_UPPER);
  EXPECT_EQ(e.score, -15);
  EXPECT_EQ(e.move, MOVE_B);
  // A node whose probe found nothing (the picker rejected the move) still
  // overwrites its key.
  Store(4, 0, 0, 30, true, MOVE_A, false);
  EXPECT_EQ(testEngine.shared.table.Size(), 1u);
  EXPECT_EQ(Stored().bound, BOUND_LOWER);
  EXPECT_EQ(Stored().depth, 4u);
}

TEST_F(HashTableTest, FullTableTakesNoNewKeysButUpdatesFoundOnes) {
  Store(3, 15, 15, 40, false);  // KEY, upper
  FillTo(testEngine.shared.entryLimit);
  ASSERT_EQ(testEngine.shared.table.Size(), static_cast<size_t>(ENTRIES_PER_MEGABYTE));

  pos.hashKey = OTHER_KEY;
  Store(5, 0, 20, 50, false, MOVE_A, false);
  Store(5, 0, 20, 50, false, MOVE_A, true);  // found set for a key not there
  EXPECT_FALSE(Holds(OTHER_KEY));

  pos.hashKey = KEY;
  Store(7, 0, 0, 50, true, MOVE_B, false);  // not found: counts as new
  EXPECT_EQ(Stored().bound, BOUND_UPPER);
  Store(7, 0, 0, 50, true, MOVE_B, true);
  EXPECT_EQ(Stored().bound, BOUND_LOWER);
  EXPECT_EQ(Stored().depth, 7u);
  EXPECT_EQ(testEngine.shared.table.Size(), static_cast<size_t>(testEngine.shared.entryLimit));

  // Probes of a full table work as ever.
  HashEntry entry{};
  bool found = false;
  EXPECT_TRUE(ProbeHash(w, 7, 0, 50, entry, found));
}

TEST_F(HashTableTest, ClearEmptiesButKeepsTheBuckets) {
  FillTo(100);
  size_t capacity = testEngine.shared.table.Capacity();
  ClearHash(testEngine.shared);
  EXPECT_EQ(testEngine.shared.table.Size(), 0u);
  EXPECT_EQ(testEngine.shared.table.Capacity(), capacity);
  HashEntry entry{};
  bool found = false;
  EXPECT_FALSE(ProbeHash(w, 0, -100, 100, entry, found));
  EXPECT_EQ(w.stats.hashProbes, 0u);
}

TEST_F(HashTableTest, ResizeSizesAndLimits) {
  struct Case {
    int megabytes;
    int limit;
  };
  // From small to large, so the largest block is reserved once.
  const Case cases[] = {
      {INT_MIN, 15625},
      {-5, 15625},
      {0, 15625},
      {1, 15625},
      {2, 31250},
      {64, 1000000},
      {128, 2000000},
      {1024, 16000000},
      {1025, 16000000},
      {100000, 16000000},
      {100000000, 16000000},
      {INT_MAX, 16000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.megabytes);
    EXPECT_EQ(HashMegabytes(c.megabytes) * ENTRIES_PER_MEGABYTE, c.limit);
    ResizeHash(testEngine.shared, c.megabytes);
    EXPECT_EQ(testEngine.shared.entryLimit, c.limit);
    EXPECT_GE(testEngine.shared.table.Capacity(), static_cast<size_t>(c.limit));
  }
}

#if defined(__linux__)
// The process's resident memory in kB, from /proc; -1 when unreadable.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string field;
  long value = -1;
  while (status >> field) {
    if (field == "VmRSS:") {
      status >> value;
      break;
    }
  }
  return value;
}

// The block is in memory once the resize returns, not page by page as the
// next search first writes there: its memory is settled when the GUI asks
// for it, and no search pays for mapping it.
TEST_F(HashTableTest, ResizeBringsTheWholeBlockIntoMemory) {
  const long before = ResidentKilobytes();
  ASSERT_GT(before, 0);
  ResizeHash(testEngine.shared, 128);
  const long grown = ResidentKilobytes() - before;
  // 2 000 000 entries, at 16 bytes a slot and at least as many slots.
  EXPECT_GE(grown, 2000000L * 16 / 1024);
}

// A smaller size gives the memory back at once, also when the table holds
// more entries than the smaller block has room for (as after a search on a
// large table).
TEST_F(HashTableTest, ShrinkingGivesTheMemoryBackAtOnce) {
  ResizeHash(testEngine.shared, 128);
  FillTo(1500000);
  const long large = ResidentKilobytes();
  ASSERT_GT(large, 0);
  ResizeHash(testEngine.shared, 16);
  // The 128 MB size's block is 4 194 304 slots of 16 bytes, the 16 MB
  // size's an eighth of that.
  EXPECT_LE(ResidentKilobytes(), large - 4194304L * 16 / 1024 / 2);
}
#endif

// A 1 MB table's block has room for 16384 entries, above its limit of 15625.
TEST_F(HashTableTest, ResizeKeepsEntriesAndShrinkingOnlyStopsInsertions) {
  ResizeHash(testEngine.shared, 2);
  FillTo(16000);
  Store(5, 0, 20, 50, false);
  ResizeHash(testEngine.shared, 1);
  EXPECT_EQ(testEngine.shared.entryLimit, 15625);
  EXPECT_EQ(testEngine.shared.table.Size(), 16001u);
  EXPECT_EQ(Stored().bound, BOUND_EXACT);
  pos.hashKey = OTHER_KEY;
  Store(5, 0, 20, 50, false);
  EXPECT_FALSE(Holds(OTHER_KEY));
  ResizeHash(testEngine.shared, 64);
  Store(5, 0, 20, 50, false);
  EXPECT_TRUE(Holds(OTHER_KEY));
}

// Entries the smaller block has no room for are not kept at the price of
// the larger block: the table is emptied, and works on at its new size.
TEST_F(HashTableTest, ShrinkingBelowTheEntriesPresentEmptiesTheTable) {
  ResizeHash(testEngine.shared, 2);
  FillTo(20000);
  Store(5, 0, 20, 50, false);
  ResizeHash(testEngine.shared, 1);
  EXPECT_EQ(testEngine.shared.entryLimit, 15625);
  EXPECT_EQ(testEngine.shared.table.Size(), 0u);
  EXPECT_FALSE(Holds(KEY));
  EXPECT_LT(testEngine.shared.table.Capacity(), 20000u);
  FillTo(15625);
  EXPECT_EQ(testEngine.shared.table.Size(), 15625u);
  pos.hashKey = OTHER_KEY;
  Store(5, 0, 20, 50, false);
  EXPECT_FALSE(Holds(OTHER_KEY));  // at the limit: no new key
}

TEST_F(HashTableTest, SizesTheMachineCannotHoldLeaveTheTableWorking) {
  Store(5, 0, 20, 50, false);
  size_t capacity = testEngine.shared.table.Capacity();
  EXPECT_FALSE(testEngine.shared.table.Reserve(SIZE_MAX));
  EXPECT_FALSE(testEngine.shared.table.Reserve(SIZE_MAX / 4));
  EXPECT_FALSE(testEngine.shared.table.Reserve(SIZE_MAX / 64));
  EXPECT_EQ(testEngine.shared.table.Capacity(), capacity);
  EXPECT_EQ(Stored().bound, BOUND_EXACT);
  pos.hashKey = OTHER_KEY;
  Store(5, 15, 15, 40, false);
  EXPECT_EQ(Stored(OTHER_KEY).bound, BOUND_UPPER);
}

// The table starts each search on a few slots and spreads out as it fills;
// the stamps that empty it run out and restart every so many searches.
// Through all of that every stored key is found with what it holds, and
// no key of an earlier search is.
TEST_F(HashTableTest, EveryKeyStaysFoundAsTheTableSpreadsOutAndIsEmptied) {
  ResizeHash(testEngine.shared, 16);
  uint64_t seed = 0;
  auto next = [&seed] {  // splitmix64: keys as spread as Zobrist keys
    uint64_t z = (seed += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  };
  // Enough searches for the stamps to restart several times, both when
  // the table is emptied and while it spreads out.
  constexpr int SEARCHES = 500;
  constexpr size_t SMALL = 500, MEDIUM = 20000, LARGE = 70000;
  // The last search's entries, moved by a resize to a size below their
  // number whose block still has room for them (3 MB: a limit of 46875,
  // room for 65536).
  constexpr size_t LAST = 60000;
  constexpr size_t KEPT = 20;  // keys of each search looked for in all later ones
  std::vector<uint64_t> earlier;
  for (int search = 0; search < SEARCHES; search++) {
    SCOPED_TRACE(search);
    ClearHash(testEngine.shared);
    for (uint64_t key : earlier) ASSERT_FALSE(Holds(key));
    // Most searches stay on the front slots, some spread out once or
    // twice, a few far beyond, where their entries outlive the searches
    // after them and would come back if a stamp were reused too early.
    const size_t extra = static_cast<size_t>(search);
    const size_t count = search == SEARCHES - 1 ? LAST
                         : search % 10 == 1     ? LARGE
                         : search % 7 == 0      ? 2 * MEDIUM + extra
                         : search % 3 == 0      ? MEDIUM + extra
                                                : SMALL + extra;
    std::vector<uint64_t> keys;
    for (size_t i = 0; i < count; i++) {
      pos.hashKey = next();
      keys.push_back(pos.hashKey);
      Store(static_cast<int>(i % 100), 0, 0, 1, false);
    }
    ASSERT_EQ(testEngine.shared.table.Size(), count);
    for (uint64_t key : earlier) ASSERT_FALSE(Holds(key));
    for (size_t i = 0; i < count; i++) {
      ASSERT_TRUE(Holds(keys[i]));
      ASSERT_EQ(Stored(keys[i]).depth, i % 100);
    }
    if (search == SEARCHES - 1) {
      // A resize moves them all, also to a size below their number.
      ResizeHash(testEngine.shared, 3);
      ASSERT_EQ(testEngine.shared.table.Size(), count);
      for (size_t i = 0; i < count; i++) ASSERT_EQ(Stored(keys[i]).depth, i % 100);
      ResizeHash(testEngine.shared, 16);
      for (size_t i = 0; i < count; i++) ASSERT_EQ(Stored(keys[i]).depth, i % 100);
    }
    earlier.insert(earlier.end(), keys.begin(), keys.begin() + KEPT);
  }
  pos.hashKey = KEY;
}

// Shared, the table spreads over the whole block at once and never moves
// an entry: where Find saw a key stays its slot however many keys come
// after it. The entries present when sharing starts stay, the store rule
// holds as alone, and emptying still forgets every earlier key.
TEST_F(HashTableTest, SharedTableKeepsEntriesInPlace) {
  ResizeHash(testEngine.shared, 16);
  std::vector<uint64_t> keys;
  for (uint64_t k = 1; k <= 100000; k++) keys.push_back(k * 0xD6E8FEB86659FD93ULL);
  // A search thread counts its inserts into a shared table in batches;
  // the count is whole once it hands over the rest.
  const auto storeAll = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; i++) {
      pos.hashKey = keys[i];
      Store(static_cast<int>(i % 100), 0, 0, 1, false);
    }
    testEngine.shared.table.AddCount(w.uncountedInserts);
    w.uncountedInserts = 0;
  };
  storeAll(0, 30000);  // alone: the front has doubled
  testEngine.shared.table.SetShared(true);
  ASSERT_EQ(testEngine.shared.table.Size(), 30000u);
  for (size_t i = 0; i < 30000; i++) ASSERT_EQ(Stored(keys[i]).depth, i % 100);

  const TranspositionTable::Probe seen = testEngine.shared.table.Find(keys[0]);
  ASSERT_TRUE(seen.found);
  storeAll(30000, 100000);  // would have doubled the front twice
  HashEntry updated = seen.entry;
  updated.depth = 99;
  testEngine.shared.table.Write(seen, updated);
  EXPECT_EQ(Stored(keys[0]).depth, 99u);
  for (size_t i = 1; i < keys.size(); i++) ASSERT_EQ(Stored(keys[i]).depth, i % 100);

  // Keeps them all, shared still: 6 MB is a limit of 93750 and room for
  // 131072.
  ResizeHash(testEngine.shared, 6);
  EXPECT_EQ(testEngine.shared.table.Size(), keys.size());
  EXPECT_EQ(Stored(keys[99999]).depth, 99999u % 100);
  pos.hashKey = OTHER_KEY;
  Store(5, 0, 20, 50, false);
  EXPECT_FALSE(Holds(OTHER_KEY));  // beyond the limit: no new key
  ResizeHash(testEngine.shared, 16);

  // More searches than there are stamps, each on a few keys of its own.
  for (size_t search = 0; search < 300; search++) {
    ClearHash(testEngine.shared);
    ASSERT_FALSE(Holds(keys[search]));
    storeAll(search + 1, search + 2);
    ASSERT_EQ(testEngine.shared.table.Size(), 1u);
    ASSERT_TRUE(Holds(keys[search + 1]));
  }
  testEngine.shared.table.SetShared(false);
  ClearHash(testEngine.shared);
  storeAll(0, 50000);
  for (size_t i = 0; i < 50000; i++) ASSERT_EQ(Stored(keys[i]).depth, i % 100);
  pos.hashKey = KEY;
}

TEST(HashFull, FractionOfTheLimitRoundedDown) {
  struct Case {
    uint64_t entries;
    int64_t limit;
    unsigned scale, expected;
  };
  const Case cases[] = {
      {0, 1000000, 100, 0},
      {500000, 1000000, 100, 50},
      {999999, 1000000, 100, 99},
      {1000000, 1000000, 100, 100},
      {500000, 1000000, 1000, 500},
      {1, 15625, 1000, 0},
      {16, 15625, 1000, 1},
      {15625, 15625, 1000, 1000},
      {15625, 15625, 100, 100},
      // the largest table, full: 1000 x entries needs more than 32 bits
      {16000000, 16000000, 1000, 1000},
      {8000000, 16000000, 1000, 500},
      // no limit, or a nonsense one: nothing to divide by
      {0, 0, 100, 0},
      {10, 0, 1000, 0},
      {10, -15625, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << "/" << c.limit << " x" << c.scale);
    EXPECT_EQ(HashFull(c.entries, c.limit, c.scale), c.expected);
  }
}

TEST_F(HashTableTest, HashFullOfTheLiveTable) {
  ResizeHash(testEngine.shared, 2);
  FillTo(31250 / 2);
  EXPECT_EQ(HashFullPercent(testEngine.shared), 50u);
  EXPECT_EQ(HashFullPermille(testEngine.shared), 500u);
  FillTo(31250);
  EXPECT_EQ(HashFullPercent(testEngine.shared), 100u);
  EXPECT_EQ(HashFullPermille(testEngine.shared), 1000u);
  ClearHash(testEngine.shared);
  EXPECT_EQ(HashFullPercent(testEngine.shared), 0u);
  ResizeHash(testEngine.shared, 0);  // never a zero limit to divide by
  EXPECT_EQ(HashFullPermille(testEngine.shared), 0u);
}

}  // namespace
