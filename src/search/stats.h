// The search's statistics counters, printed after every search. All are
// zeroed when a search starts; the node counter itself lives with the clock
// (nodes) and the table's probe counters with the table.
#pragma once

#include <cstdint>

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
};

extern SearchStats searchStats;

// The counters by the engine's own names.
inline uint64_t& qNodes = searchStats.qNodes;
inline uint64_t& cuts = searchStats.cuts;
inline uint64_t (&cutsByIndex)[CUT_INDEX_SLOTS] = searchStats.cutsByIndex;
inline uint64_t& qCuts = searchStats.qCuts;
inline uint64_t (&qCutsByIndex)[CUT_INDEX_SLOTS] = searchStats.qCutsByIndex;
inline uint64_t& hashMoveCutoffs = searchStats.hashMoveCutoffs;
inline uint64_t& nullProbes = searchStats.nullProbes;
inline uint64_t& nullCutoffs = searchStats.nullCutoffs;
inline uint64_t& futilityProbes = searchStats.futilityProbes;
inline uint64_t& futilityHits = searchStats.futilityHits;

// Zeroes every counter above and the table's probe counters.
void ClearSearchStats();
// Counts a cut-off in `counter` and, when index is small enough, in its
// slot of `byIndex`.
void CountCutoff(uint64_t& counter, uint64_t* byIndex, unsigned index);
