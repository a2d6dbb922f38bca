/*
 * Resets a worker's search counters and tallies cut-offs.
 */
#include "search/stats.h"

#include "search/worker.h"

void ClearSearchStats(Worker& w) { w.stats = SearchStats{}; }

void CountCutoff(uint64_t& counter, uint64_t* byIndex, unsigned index) {
  counter++;
  // Later indices count only in the total.
  if (index < CUT_INDEX_SLOTS) byIndex[index]++;
}
