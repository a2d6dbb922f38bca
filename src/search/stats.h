// The search's statistics counters, printed after every search. All are
// zeroed when a search starts; the node counter itself lives with the clock
// (nodes) and the table's probe counters with the table.
#pragma once

#include <cstdint>

struct Worker;

// Cut-offs are also counted by how many moves the node had searched before
// the cutting one, for the first few.
constexpr int CUT_INDEX_SLOTS = 5;

struct SearchStats {
  uint64_t qNodes;                         // quiescence nodes
  uint64_t cuts;                           // beta cut-offs of the main search
  uint64_t cutsByIndex[CUT_INDEX_SLOTS];   // ...after 0..4 moves searched
  uint64_t qCuts;                          // beta cut-offs of the quiescence search
  uint64_t qCutsByIndex[CUT_INDEX_SLOTS];  // ...after 0..4 moves made
  uint64_t hashMoveCutoffs;                // the table's move cut off first
  uint64_t nullProbes;                     // null-move searches considered
  uint64_t nullCutoffs;                    // ...that failed high
  uint64_t futilityProbes;                 // futility tests made
  uint64_t futilityHits;                   // ...that ended the node
  // Every probe that finds its key (while the search is not stopping)
  // counts hashProbes and exactly one of hashCutoffs and hashHits.
  uint64_t hashProbes;
  uint64_t hashCutoffs;  // the stored result ended the node
  uint64_t hashHits;     // it only offered its move
};

// Zeroes every counter above and the table's probe counters.
void ClearSearchStats(Worker& w);
// Counts a cut-off in `counter` and, when index is small enough, in its
// slot of `byIndex`.
void CountCutoff(uint64_t& counter, uint64_t* byIndex, unsigned index);
