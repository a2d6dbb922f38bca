#include "core/draw.h"

#include <algorithm>

#include "core/position.h"
#include "core/zobrist.h"

// Half-move count at which the fifty-move rule draws the position.
constexpr int FIFTY_MOVE_DRAW = 101;
// Oldest position the key history reaches, counted from the current ply.
constexpr int HISTORY_REACH = 101;
// The lone minor piece's phase weight.
constexpr int MINOR_WEIGHT = 4;

bool IsRepetition(Position& pos) {
  int n = pos.reversibleMoves;
  if (n <= 3) return false;
  int limit = std::min({n, pos.ply + HISTORY_REACH, pos.gameMoves + pos.ply});
  if (limit <= 3) return false;
  // Same side to move only (even distances), and a repetition needs at
  // least four plies; one earlier occurrence is enough.
  for (int d = 4; d <= limit; d += 2)
    if (pos.hashKey == pos.keyHistory[KEY_HISTORY_PLY0 + pos.ply - d + 1]) return true;
  return false;
}

bool IsDraw(Position& pos) {
  const int* pieces = pos.material.pieces;
  const int* weight = pos.material.weight;
  if (weight[BLACK] + weight[WHITE] == 0) return true;  // kings only
  // King and one minor against a bare king.
  if (pieces[BLACK] + pieces[WHITE] == 3 &&
      (weight[BLACK] == MINOR_WEIGHT || weight[WHITE] == MINOR_WEIGHT))
    return true;
  // King and one minor each.
  if (pieces[BLACK] == 2 && pieces[WHITE] == 2 && weight[BLACK] == MINOR_WEIGHT &&
      weight[WHITE] == MINOR_WEIGHT)
    return true;
  if (pos.reversibleMoves == FIFTY_MOVE_DRAW) return true;
  return IsRepetition(pos);
}
