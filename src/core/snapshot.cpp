#include "core/snapshot.h"

void SavePosition(PositionSnapshot& s) { s = position; }

void RestorePosition(const PositionSnapshot& s) {
  position = s;
  // A copy taken elsewhere must still point the kings at this position's
  // own lists.
  for (int c = 0; c < 2; c++) kingIter[c].list = &pieceLists[c];
}
