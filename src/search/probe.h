// How the search reads and writes the table at a node: which stored results
// end the node at once, and what a node leaves behind for the next visit.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "search/tt.h"

struct Worker;

// Looks up the current position. True: the node is done and returns
// -entry.score. found (passed in false) is set when the entry's move may be
// tried first; entry then holds a copy of the stored entry.
bool ProbeHash(Worker& w, int depth, int16_t alpha, int16_t beta, HashEntry& entry, bool& found);
// Records the result of the current position's move loop. best is the final
// alpha; move is the cutting move when cutoff is set, otherwise the first
// move the node handed out. found is the probe's flag as the move picker
// left it.
void StoreHash(Worker& w, int depth, int16_t origAlpha, int16_t best, int16_t beta,
               int movesSearched, bool found, bool cutoff, Move move);
