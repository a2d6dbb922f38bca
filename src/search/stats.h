// The search's statistics counters, printed after every search. All are
// zeroed when a search starts; the node counter itself lives with the clock
// (nodes) and the table's probe counters with the table.
#pragma once

#include <cstdint>

// Cut-offs are also counted by how many moves the node had searched before
// the cutting one, for the first few.
constexpr int CUT_INDEX_SLOTS = 5;

extern uint64_t qNodes;                         // quiescence nodes
extern uint64_t cuts;                           // beta cut-offs of the main search
extern uint64_t cutsByIndex[CUT_INDEX_SLOTS];   // ...after 0..4 moves searched
extern uint64_t qCuts;                          // beta cut-offs of the quiescence search
extern uint64_t qCutsByIndex[CUT_INDEX_SLOTS];  // ...after 0..4 moves made
extern uint64_t hashMoveCutoffs;                // the table's move cut off first
extern uint64_t nullProbes;                     // null-move searches considered
extern uint64_t nullCutoffs;                    // ...that failed high
extern uint64_t futilityProbes;                 // futility tests made
extern uint64_t futilityHits;                   // ...that ended the node

// Zeroes every counter above and the table's probe counters.
void ClearSearchStats();
// Counts a cut-off in `counter` and, when index is small enough, in its
// slot of `byIndex`.
void CountCutoff(uint64_t& counter, uint64_t* byIndex, unsigned index);
