// The shared table under several threads at once. Built on its own and run
// under ThreadSanitizer too, which reports any access that is not atomic.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "search/tt.h"

namespace {

constexpr int THREADS = 4;
constexpr size_t KEYS = 16384;  // the table's capacity
constexpr int PASSES = 4;
constexpr int SEARCHES = 8;

uint64_t Mix(uint64_t z) {  // splitmix64's finaliser
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The move and score stored under a key are the key's own, so a reader can
// tell an entry of another key; depth and bound say who wrote it when.
HashEntry EntryFor(uint64_t key, int thread, int pass) {
  const uint64_t bits = Mix(key);
  HashEntry entry{};
  entry.move = static_cast<Move>(bits);
  entry.score = static_cast<int16_t>(bits >> 32);
  entry.depth = static_cast<unsigned>(1 + pass * THREADS + thread) & HASH_DEPTH_MASK;
  entry.bound = static_cast<unsigned>(thread + pass) & BOUND_MASK;
  return entry;
}

bool HoldsOwnData(uint64_t key, const HashEntry& entry) {
  const HashEntry own = EntryFor(key, 0, 0);
  return entry.move == own.move && entry.score == own.score && entry.depth >= 1 &&
         entry.depth <= THREADS * PASSES;
}

// Each search, four threads take the keys in turn from one cursor, in the
// order of their homes, so that at any moment they store keys whose probe
// runs overlap: they claim the same free slots and read slots being
// claimed and written. A key found is checked and overwritten, a key
// missed is inserted. Every search stores the same keys, those of one home
// in the opposite order to the search before, so most slots are claimed
// by another key than last time and still hold that key's words when
// claimed.
TEST(SharedHashTable, ThreadsOnlyEverFindTheirKeysOwnEntries) {
  TranspositionTable table(KEYS);
  ASSERT_EQ(table.Capacity(), KEYS);
  table.SetShared(true);
  std::vector<uint64_t> keys;
  for (size_t i = 0; i < KEYS; i++) keys.push_back(Mix(i + 1));
  for (int search = 0; search < SEARCHES; search++) {
    SCOPED_TRACE(search);
    table.Clear();
    std::sort(keys.begin(), keys.end(), [&](uint64_t a, uint64_t b) {
      const size_t homeA = table.Home(a), homeB = table.Home(b);
      if (homeA != homeB) return homeA < homeB;
      return search % 2 ? a > b : a < b;
    });
    std::atomic<size_t> cursor{0};
    std::atomic<size_t> inserts{0};
    std::atomic<size_t> foreign{0};  // entries found that the key never had
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; t++) {
      threads.emplace_back([&, t] {
        for (size_t n; (n = cursor.fetch_add(1, std::memory_order_relaxed)) < KEYS * PASSES;) {
          const uint64_t key = keys[n % KEYS];
          const HashEntry entry = EntryFor(key, t, static_cast<int>(n / KEYS));
          const TranspositionTable::Probe probe = table.Find(key);
          if (!probe.found) {
            table.Insert(key, entry);
            inserts.fetch_add(1, std::memory_order_relaxed);
          } else {
            if (!HoldsOwnData(key, probe.entry)) foreign.fetch_add(1, std::memory_order_relaxed);
            table.Write(probe, entry);
          }
        }
      });
    }
    for (std::thread& thread : threads) thread.join();

    EXPECT_EQ(foreign.load(), 0u);
    // Every key went in at least once. A key goes in twice only when two
    // threads miss it at once, or after two writes at once lost its slot:
    // a few times a search.
    EXPECT_EQ(table.Size(), inserts.load());
    EXPECT_GE(table.Size(), KEYS);
    EXPECT_LE(table.Size(), KEYS + KEYS / 16);
    size_t found = 0;
    for (uint64_t key : keys) {
      const TranspositionTable::Probe probe = table.Find(key);
      if (!probe.found) continue;
      found++;
      EXPECT_TRUE(HoldsOwnData(key, probe.entry)) << key;
    }
    EXPECT_GE(found, KEYS - KEYS / 16);
    const unsigned full = HashFull(table.Size(), static_cast<int64_t>(KEYS), 1000);
    EXPECT_GE(full, 1000u);
    EXPECT_LE(full, 1000u + 1000u / 16);
  }
  // Alone again, it works as before.
  table.SetShared(false);
  table.Clear();
  for (uint64_t key : keys) table.Insert(key, EntryFor(key, 0, 0));
  EXPECT_EQ(table.Size(), KEYS);
  for (uint64_t key : keys) ASSERT_TRUE(HoldsOwnData(key, table.Find(key).entry)) << key;
}

}  // namespace
