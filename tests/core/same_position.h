// Test helper: whether the position is exactly the one a snapshot holds.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/consistency.h"
#include "core/snapshot.h"

inline bool SameRecord(const BoardState& a, const BoardState& b) {
  return a.captured == b.captured && a.capturedIndex == b.capturedIndex && a.from == b.from &&
         a.castling == b.castling && a.castleRookIndex == b.castleRookIndex &&
         a.epFile == b.epFile && a.promoNext == b.promoNext &&
         a.savedReversible == b.savedReversible && a.to == b.to && a.savedValOpn == b.savedValOpn &&
         a.savedValEnd == b.savedValEnd;
}

// Field by field: snapshots carry padding that memcmp would compare too.
inline ::testing::AssertionResult PositionIs(const PositionSnapshot& want) {
  PositionSnapshot now;
  SavePosition(now);
  const char* differs = nullptr;
  if (std::memcmp(now.board, want.board, sizeof now.board) != 0)
    differs = "board";
  else if (now.wtm != want.wtm)
    differs = "wtm";
  else if (std::memcmp(now.lists, want.lists, sizeof now.lists) != 0)
    differs = "piece lists";
  else if (std::memcmp(now.kingIndex, want.kingIndex, sizeof now.kingIndex) != 0)
    differs = "king index";
  else if (now.ply != want.ply)
    differs = "ply";
  else if (now.reversibleMoves != want.reversibleMoves)
    differs = "reversibleMoves";
  else if (std::memcmp(&now.material, &want.material, sizeof now.material) != 0)
    differs = "material";
  else if (std::memcmp(now.pawnMin, want.pawnMin, sizeof now.pawnMin) != 0 ||
           std::memcmp(now.pawnMax, want.pawnMax, sizeof now.pawnMax) != 0)
    differs = "pawn files";
  else if (now.gameMoves != want.gameMoves)
    differs = "gameMoves";
  else if (now.hashKey != want.hashKey ||
           std::memcmp(now.keyHistory, want.keyHistory, sizeof now.keyHistory) != 0)
    differs = "keys";
  for (int r = 0; !differs && r < STATE_RECORDS; r++)
    if (!SameRecord(now.records[r], want.records[r])) differs = "state records";
  if (differs) return ::testing::AssertionFailure() << "position changed: " << differs;
  std::string why;
  if (!PositionIsConsistent(&why)) return ::testing::AssertionFailure() << "inconsistent: " << why;
  return ::testing::AssertionSuccess();
}
