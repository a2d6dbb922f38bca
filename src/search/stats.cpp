#include "search/stats.h"

#include "search/tt.h"

uint64_t qNodes = 0;
uint64_t cuts = 0;
uint64_t cutsByIndex[CUT_INDEX_SLOTS] = {};
uint64_t qCuts = 0;
uint64_t qCutsByIndex[CUT_INDEX_SLOTS] = {};
uint64_t hashMoveCutoffs = 0;
uint64_t nullProbes = 0;
uint64_t nullCutoffs = 0;
uint64_t futilityProbes = 0;
uint64_t futilityHits = 0;

void ClearSearchStats() {
  qNodes = cuts = qCuts = 0;
  for (int k = 0; k < CUT_INDEX_SLOTS; k++) cutsByIndex[k] = qCutsByIndex[k] = 0;
  hashMoveCutoffs = 0;
  nullProbes = nullCutoffs = 0;
  futilityProbes = futilityHits = 0;
  hashProbes = hashCutoffs = hashHits = 0;
}

void CountCutoff(uint64_t& counter, uint64_t* byIndex, unsigned index) {
  counter++;
  if (index < CUT_INDEX_SLOTS) byIndex[index]++;
}
