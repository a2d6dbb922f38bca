#include "search/pv.h"

#include <algorithm>
#include <cstring>

#include "core/position.h"
#include "search/tables.h"
#include "search/worker.h"

void ClearPvTable(Worker& w) { std::memset(w.pvTable, 0, sizeof w.pvTable); }

void UpdatePV(Worker& w, Move move) {
  const int p = w.pos.ply;
  // The root has no parent row, and no node lives past the last row.
  if (p < 1 || p >= PV_ROWS) return;
  const PvRow& child = w.pvTable[p];
  PvRow& row = w.pvTable[p - 1];
  const int tail = std::min<int>(child.length, PV_MOVES_MAX - 1);
  row.moves[0] = move;
  std::copy(child.moves, child.moves + tail, row.moves + 1);
  row.length = static_cast<uint8_t>(tail + 1);
}
