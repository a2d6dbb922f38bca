// What the engine's search threads share: the running search's copy of the
// GUI's settings and limits, the flags the threads talk through, the clock,
// and the table. One per engine, reached by each worker.
#pragma once

#include "search/clock.h"
#include "search/settings.h"
#include "search/strength.h"
#include "search/tt.h"

struct SearchShared {
  EngineSettings settings;
  SearchLimits limits;
  SearchControl control;
  TimeManager time{limits, control, settings};
  // How strong this search plays, and the random number a limited one
  // draws its move with; set by whoever starts the search.
  StrengthPlan strength;
  uint64_t strengthDraw = 0;
  // What the searches learnt. Emptied at the start of every search; all
  // threads of a search probe and store in it.
  TranspositionTable table{DEFAULT_ENTRY_LIMIT};
  // The most entries a search may create; never below ENTRIES_PER_MEGABYTE.
  int entryLimit = DEFAULT_ENTRY_LIMIT;

  // No clock: an endless search (analysis, pondering) of its own, bounded
  // only by a depth or node limit the GUI has set (it then waits, idle).
  void SetEndlessClock();
  // The start-up limits: depth 100, no node limit, five minutes for the game.
  void SetClockDefaults();
  // Whether the settings alone end a search that neither analyses nor
  // ponders: a node or depth limit, or a finite clock.
  bool SearchHasLimit() const;
};

// No clock: an endless search, bounded only by a depth or node limit.
void SetEndlessClock(SearchLimits& limits);
// Removes every entry; the block stays.
void ClearHash(SearchShared& shared);
// Gives the table a new size in megabytes, held to MIN..MAX_HASH_MEGABYTES,
// and frees the old size's memory at once. The entries present stay where
// the new block has room for them, even beyond a smaller limit (which then
// only stops insertions); else the table is emptied. Never while a search
// runs. If the block for a size cannot be had, the size is halved until it
// can.
void ResizeHash(SearchShared& shared, int megabytes);
// How full the table is: the console's "hash full" per cent and the UCI
// hashfull per mille.
unsigned HashFullPercent(const SearchShared& shared);
unsigned HashFullPermille(const SearchShared& shared);
