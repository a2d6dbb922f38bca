#include "search/probe.h"

#include <cassert>

#include "search/tables.h"
#include "search/worker.h"

bool ProbeHash(Worker& w, int depth, int16_t alpha, int16_t beta, HashEntry& entry, bool& found) {
  const TranspositionTable::Probe probe = w.shared.table.Find(w.pos.hashKey);
  if (!probe.found) return false;
  // A search that is being stopped takes no cut-offs: its values mean nothing.
  if (w.shared.control.stop) return false;
  w.stats.hashProbes++;
  entry = probe.entry;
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
    w.stats.hashHits++;
    found = true;
    return false;
  }
  w.stats.hashCutoffs++;
  assert(w.pos.ply >= 0 && w.pos.ply < PV_ROWS);
  w.pvTable[w.pos.ply].length = 0;
  return true;
}

void StoreHash(Worker& w, int depth, int16_t origAlpha, int16_t best, int16_t beta,
               int /*movesSearched*/, bool found, bool cutoff, Move move) {
  const bool full = w.shared.table.Size() >= static_cast<size_t>(w.shared.entryLimit);
  // Without the probe's flag the position counts as new, even if stored.
  if (!found && full) return;
  const TranspositionTable::Probe probe = w.shared.table.Find(w.pos.hashKey);
  // found set for a key that is not there would need a new entry too.
  if (!probe.found && full) return;
  HashEntry entry = found && probe.found ? probe.entry : HashEntry{};
  if (cutoff) {
    entry.score = static_cast<int16_t>(-beta);
    entry.bound = BOUND_LOWER;
    entry.move = move;
  } else if (best > origAlpha) {
    // The node raised alpha, so its row holds the line that did it.
    assert(w.pos.ply >= 0 && w.pos.ply < PV_ROWS);
    entry.score = static_cast<int16_t>(-best);
    entry.bound = BOUND_EXACT;
    entry.move = w.pvTable[w.pos.ply].moves[0];
  } else {
    entry.score = static_cast<int16_t>(-origAlpha);
    entry.bound = BOUND_UPPER;
    entry.move = move;
  }
  entry.depth = static_cast<unsigned>(depth) & HASH_DEPTH_MASK;
  if (probe.found)
    w.shared.table.Write(probe, entry);
  else
    w.shared.table.Insert(w.pos.hashKey, entry, &w.uncountedInserts);
}
