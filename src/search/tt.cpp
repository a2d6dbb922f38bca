#include "search/tt.h"

#include <cassert>
#include <new>
#include <stdexcept>

#include "control/clock.h"
#include "core/position.h"
#include "core/zobrist.h"
#include "search/pv_table.h"

namespace {

// The table exists, empty and with all its buckets, before main runs. A
// machine that cannot give the buckets still gets a working table: it
// then grows its buckets as entries come.
TranspositionTable MakeStartupTable() {
  TranspositionTable table;
  table.max_load_factor(1.0f);
  try {
    table.rehash(DEFAULT_ENTRY_LIMIT);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return table;
}

}  // namespace

TranspositionTable hashTable = MakeStartupTable();
int entryLimit = DEFAULT_ENTRY_LIMIT;

uint64_t hashProbes = 0;
uint64_t hashCutoffs = 0;
uint64_t hashHits = 0;

void ClearHash() { hashTable.clear(); }

int HashMegabytes(int requested) {
  if (requested < MIN_HASH_MEGABYTES) return MIN_HASH_MEGABYTES;
  if (requested > MAX_HASH_MEGABYTES) return MAX_HASH_MEGABYTES;
  return requested;
}

bool ReserveHashBuckets(size_t buckets) {
  // A failed rehash leaves the table as it was.
  try {
    hashTable.max_load_factor(1.0f);
    hashTable.rehash(buckets);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

void ResizeHash(int megabytes) {
  busy = true;
  int size = HashMegabytes(megabytes);
  while (!ReserveHashBuckets(static_cast<size_t>(size) * ENTRIES_PER_MEGABYTE) &&
         size > MIN_HASH_MEGABYTES) {
    size = HashMegabytes(size / 2);
  }
  entryLimit = size * ENTRIES_PER_MEGABYTE;
  busy = false;
}

bool ProbeHash(int depth, int16_t alpha, int16_t beta, HashEntry& entry, bool& found) {
  auto it = hashTable.find(hashKey);
  if (it == hashTable.end()) return false;
  // A search that is being stopped takes no cut-offs: its values mean nothing.
  if (stop) return false;
  hashProbes++;
  entry = it->second;
  bool cut = false;
  if (entry.depth >= depth) {
    int value = -entry.score;  // from the node's side
    switch (entry.bound) {
      case BOUND_EXACT: cut = true; break;
      case BOUND_UPPER: cut = value <= alpha; break;
      case BOUND_LOWER: cut = value >= beta; break;
      default: break;
    }
  }
  if (!cut) {
    hashHits++;
    found = true;
    return false;
  }
  hashCutoffs++;
  assert(ply >= 0 && ply < PV_ROWS);
  pvTable[ply].length = 0;
  return true;
}

void StoreHash(int depth, int16_t origAlpha, int16_t best, int16_t beta, int /*movesSearched*/,
               bool found, bool cutoff, Move move) {
  const bool full = hashTable.size() >= static_cast<size_t>(entryLimit);
  // Without the probe's flag the position counts as new, even if stored.
  if (!found && full) return;
  auto it = hashTable.find(hashKey);
  // found set for a key that is not there would need a new entry too.
  if (it == hashTable.end() && full) return;
  HashEntry entry = found && it != hashTable.end() ? it->second : HashEntry{};
  if (cutoff) {
    entry.score = static_cast<int16_t>(-beta);
    entry.bound = BOUND_LOWER;
    entry.move = move;
  } else if (best > origAlpha) {
    // The node raised alpha, so its row holds the line that did it.
    assert(ply >= 0 && ply < PV_ROWS);
    entry.score = static_cast<int16_t>(-best);
    entry.bound = BOUND_EXACT;
    entry.move = pvTable[ply].moves[0];
  } else {
    entry.score = static_cast<int16_t>(-origAlpha);
    entry.bound = BOUND_UPPER;
    entry.move = move;
  }
  entry.depth = static_cast<unsigned>(depth) & HASH_DEPTH_MASK;
  if (it != hashTable.end()) {
    it->second = entry;
    return;
  }
  // Out of memory the position is simply not stored, as when the table is full.
  try {
    hashTable.emplace(hashKey, entry);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
}

unsigned HashFull(uint64_t entries, int64_t limit, unsigned scale) {
  if (limit < 1) return 0;
  return static_cast<unsigned>(entries * scale / static_cast<uint64_t>(limit));
}

unsigned HashFullPercent() { return HashFull(hashTable.size(), entryLimit, 100); }
unsigned HashFullPermille() { return HashFull(hashTable.size(), entryLimit, 1000); }
