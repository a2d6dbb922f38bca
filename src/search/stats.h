// Counting the search's statistics.
#pragma once

#include <cstdint>

#include "search/tables.h"

struct Worker;

// Zeroes every counter above and the table's probe counters.
void ClearSearchStats(Worker& w);
// Counts a cut-off in `counter` and, when index is small enough, in its
// slot of `byIndex`.
void CountCutoff(uint64_t& counter, uint64_t* byIndex, unsigned index);
