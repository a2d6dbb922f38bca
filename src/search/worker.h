// A search thread's own state: its copy of the root position and every
// table the search of that copy writes. Nothing here is shared with
// another thread, so the hot path needs no locks and one thread's search
// is the same whatever the others do.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/position.h"
#include "eval/pawn_cache.h"
#include "movegen/movegen.h"
#include "search/shared.h"
#include "search/tables.h"

class HelperPool;
class SearchListener;

struct Worker {
  // Every table starts empty (the pawn cache's zero key is no real key).
  explicit Worker(SearchShared& searchShared) : shared(searchShared) {}
  // First, so that the position sits at the worker's own address, as the
  // position functions' hot code was tuned for.
  Position pos{};
  // The shared search state (settings, limits, clock, control flags, table)
  // of the engine that made the worker, which outlives it.
  SearchShared& shared;
  PawnCache pawnCache{};
  PvRow pvTable[PV_ROWS]{};
  Move killers[KILLER_PLIES][KILLER_SLOTS]{};
  uint32_t history[2][PIECE_TYPES][HISTORY_SQUARES]{};
  SearchStats stats{};
  // The legal moves of the root position in search order: the best so far
  // at index 0. rootCount = 0 means the list has not been built for this
  // search.
  Move rootMoves[MAX_MOVES]{};
  unsigned rootCount = 0;
  // The root move being searched in the current iteration.
  unsigned rootIndex = 0;
  // Several lines (MultiPV): line i is the best of the root moves from
  // index i on; the moves before it are the lines above. pvIndex is the
  // line being searched, and lines the last iteration's, best first.
  unsigned multiPv = 1;
  unsigned pvIndex = 0;
  struct RootLine {
    PvRow pv;
    int16_t score;
  };
  std::vector<RootLine> lines;
  // The lines printed: the GUI's MultiPV, though a limited strength ranks
  // more (multiPv) to choose from.
  unsigned shownLines = 1;
  // A limited strength's candidates: the lines of its last whole
  // iteration, best first.
  std::vector<RootLine> candidates;
  unsigned candidateDepth = 0;
  // Whether the last line shown was the first candidate's.
  bool candidateShownLast = false;
  // Depth of the current iteration.
  unsigned iterDepth = 0;
  // Set at the start of a search when the parent may tell its children
  // whether the move they follow checked; off, every node tests its king
  // itself.
  bool checksFromMoves = false;
  uint64_t nodes = 0;
  // The root moves this search is restricted to (UCI go searchmoves);
  // empty: every legal move.
  std::vector<Move> searchMoves;
  // Where the search reports; only the main worker has one.
  SearchListener* listener = nullptr;

  // Lazy SMP: helpers search the same root at the same time, sharing only
  // the table; what they store there steers the main worker's search.
  // The main worker holds its helpers, and the pool of their threads,
  // which the engine keeps between searches.
  std::vector<Worker*> helpers;
  HelperPool* helperPool = nullptr;
  // Set while the helpers search this worker's root.
  bool helpersRunning = false;
  // A helper's place among the helpers, from 1; 0 for the main worker.
  unsigned helperIndex = 0;
  // Entries this worker added to a shared table that the table's count
  // does not hold yet.
  unsigned uncountedInserts = 0;
  // nodes as the other threads may read it, brought up to date every few
  // hundred nodes.
  std::atomic<uint64_t> sharedNodes{0};
};

// The nodes of the worker and of its helpers, as far as they are known.
uint64_t TotalNodes(const Worker& w);
