/*
 * Holds the search's counters, resets them between searches and tallies cut-offs.
 */
#include "search/stats.h"

#include "search/tt.h"

SearchStats searchStats{};

void ClearSearchStats() {
  searchStats = SearchStats{};
  hashProbes = hashCutoffs = hashHits = 0;
}

void CountCutoff(uint64_t& counter, uint64_t* byIndex, unsigned index) {
  counter++;
  // An index of 5 or more raises only the total.
  if (index < CUT_INDEX_SLOTS) byIndex[index]++;
}
