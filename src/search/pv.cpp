#include "search/pv.h"

#include <algorithm>
#include <cstring>

#include "core/draw.h"
#include "core/make_move.h"
#include "core/position.h"
#include "movegen/attacks.h"
#include "movegen/hash_move.h"
#include "movegen/movegen.h"
#include "search/tables.h"
#include "search/tt.h"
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

namespace {

// Plays move on board if it is a legal move there.
bool PlayIfLegal(Position& board, Move move) {
  if (move == MOVE_NONE || !HashMoveValid(board, move, board.wtm)) return false;
  const bool inCheck = SideToMoveInCheck(board);
  MakeMove(board, move);
  if (MoveIsLegal(board, move, inCheck)) return true;
  UnmakeMove(board, move);
  return false;
}

// Whether the side to move on board is mated.
bool IsCheckmated(Position& board) {
  if (!SideToMoveInCheck(board)) return false;
  MoveList moves;
  const int count = GenerateMoves(board, moves);
  for (int i = 0; i < count; i++)
    if (MoveLeavesKingSafe(board, moves[i], true)) return false;
  return true;
}

}  // namespace

void CompleteMateLine(Worker& w, PvRow& row, int16_t score) {
  if (score <= MATE_THRESHOLD && score >= -MATE_THRESHOLD) return;
  // Mate, given or taken, this many plies from the root.
  const int plies = std::min<int>(MATE_SCORE - (score < 0 ? -score : score), PV_MOVES_MAX);
  if (row.length == 0 || row.length >= plies) return;
  Position board = w.pos;
  for (int i = 0; i < row.length; i++)
    if (board.ply >= STATE_PLY_MAX - 1 || !PlayIfLegal(board, row.moves[i])) return;
  // The table's moves come from many searches and windows: a line they make
  // is kept only if it reaches the mate, else the line stays as it was.
  const uint8_t searched = row.length;
  while (row.length < plies && board.ply < STATE_PLY_MAX - 1 && !IsDraw(board)) {
    const TranspositionTable::Probe probe = w.shared.table.Find(board.hashKey);
    if (!probe.found || !PlayIfLegal(board, probe.entry.move)) break;
    row.moves[row.length++] = probe.entry.move;
  }
  if (row.length < plies || !IsCheckmated(board)) row.length = searched;
}
