/*
 * Sets the limits a search runs under and sizes the shared table. Both clock setters write fields
 * that SearchHasLimit reads, while ResizeHash updates the entryLimit that both fill readings are
 * measured against.
 */
#include "search/shared.h"

#include <cmath>
#include <limits>

void SetEndlessClock(SearchLimits& limits) {
  limits.movesPerPeriod = 0;
  // Infinity fails the isfinite tests in SearchHasLimit, so only a node or depth limit can then
  // count.
  limits.timeBase = limits.timeRemains = std::numeric_limits<double>::infinity();
  limits.timeInc = 0;
  limits.timeReceived = true;
}

void SearchShared::SetEndlessClock() {
  ::SetEndlessClock(limits);
  time.tExact = false;
}

void SearchShared::SetClockDefaults() {
  limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
  limits.movesPerPeriod = 0;
  limits.maxNodes = 0;
  limits.timeRemains = limits.timeBase = DEFAULT_TIME_BASE;
  limits.timeInc = 0;
  limits.timeReceived = false;
}

bool SearchShared::SearchHasLimit() const {
  // From a finite clock the allotment is finite, and the soft limit between
  // iterations (if not a hard one) ends the search.
  return limits.maxNodes != 0 || limits.maxSearchDepth < DEFAULT_MAX_DEPTH ||
         (std::isfinite(limits.timeRemains) && std::isfinite(limits.timeBase) &&
          std::isfinite(limits.timeInc));
}

void ClearHash(SearchShared& shared) { shared.table.Clear(); }

void ResizeHash(SearchShared& shared, int megabytes) {
  int size = HashMegabytes(megabytes);
  // At MIN_HASH_MEGABYTES the loop ends even if the reservation failed, as there is no smaller
  // size to try.
  while (!shared.table.Reserve(static_cast<size_t>(size) * ENTRIES_PER_MEGABYTE) &&
         size > MIN_HASH_MEGABYTES) {
    size = HashMegabytes(size / 2);
  }
  // Computed from the size reached, not the one requested, so the limit follows any halving.
  shared.entryLimit = size * ENTRIES_PER_MEGABYTE;
}

unsigned HashFullPercent(const SearchShared& shared) {
  return HashFull(shared.table.Size(), shared.entryLimit, 100);
}

unsigned HashFullPermille(const SearchShared& shared) {
  return HashFull(shared.table.Size(), shared.entryLimit, 1000);
}
