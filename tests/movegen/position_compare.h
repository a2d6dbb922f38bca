// Test helper: what differs between the position now and a snapshot of it.
#pragma once

#include <cstring>
#include <string>

#include "core/position.h"
#include "core/snapshot.h"
#include "core/zobrist.h"

namespace position_compare {

inline std::string RecordDifference(const BoardState& a, const BoardState& b) {
  if (a.captured != b.captured) return "captured";
  if (a.capturedIndex != b.capturedIndex) return "capturedIndex";
  if (a.from != b.from) return "from";
  if (a.castling != b.castling) return "castling";
  if (a.castleRookIndex != b.castleRookIndex) return "castleRookIndex";
  if (a.epFile != b.epFile) return "epFile";
  if (a.promoNext != b.promoNext) return "promoNext";
  if (a.savedReversible != b.savedReversible) return "savedReversible";
  if (a.to != b.to) return "to";
  if (a.savedValOpn != b.savedValOpn) return "savedValOpn";
  if (a.savedValEnd != b.savedValEnd) return "savedValEnd";
  return "";
}

inline std::string ListDifference(const PieceList& a, const PieceList& b) {
  if (a.used != b.used) return "used";
  if (a.count != b.count) return "count";
  if (std::memcmp(a.square, b.square, sizeof a.square) != 0) return "square";
  if (std::memcmp(a.prev, b.prev, sizeof a.prev) != 0) return "prev";
  if (std::memcmp(a.next, b.next, sizeof a.next) != 0) return "next";
  return "";
}

}  // namespace position_compare

// The first field in which the position differs from s, "" if none. The
// records above the current ply and their key-history slots are scratch
// space of moves made and taken back, so they are not compared.
inline std::string PositionDifference(const PositionSnapshot& s) {
  using namespace position_compare;
  if (std::memcmp(board, s.board, sizeof board) != 0) return "board";
  if (wtm != s.wtm) return "wtm";
  for (int c = 0; c < 2; c++) {
    std::string list = ListDifference(pieceLists[c], s.lists[c]);
    if (!list.empty()) return "list " + std::to_string(c) + " " + list;
    if (kingIter[c].index != s.kingIndex[c]) return "kingIter " + std::to_string(c);
  }
  if (ply != s.ply) return "ply";
  for (int p = STATE_PLY_MIN; p <= ply; p++) {
    std::string record = RecordDifference(stateStack[p], s.records[p - STATE_PLY_MIN]);
    if (!record.empty()) return "record of ply " + std::to_string(p) + " " + record;
  }
  if (reversibleMoves != s.reversibleMoves) return "reversibleMoves";
  for (int c = 0; c < 2; c++)
    if (material.pieces[c] != s.material.pieces[c] || material.weight[c] != s.material.weight[c])
      return "material";
  if (std::memcmp(pawnMin, s.pawnMin, sizeof pawnMin) != 0) return "pawnMin";
  if (std::memcmp(pawnMax, s.pawnMax, sizeof pawnMax) != 0) return "pawnMax";
  if (gameMoves != s.gameMoves) return "gameMoves";
  if (hashKey != s.hashKey) return "hashKey";
  for (int slot = 0; slot <= KEY_HISTORY_PLY0 + ply; slot++)
    if (keyHistory[slot] != s.keyHistory[slot]) return "keyHistory " + std::to_string(slot);
  return "";
}
