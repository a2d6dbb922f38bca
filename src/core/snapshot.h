// A copy of the whole position, for undoing a failed set-up and for
// comparing positions in checks.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "core/zobrist.h"

struct PositionSnapshot {
  PieceCode board[BOARD_CELLS];
  int wtm;
  PieceList lists[2];
  uint8_t kingIndex[2];
  BoardState records[STATE_RECORDS];
  int ply;
  uint16_t reversibleMoves;
  Material material;
  int pawnMin[PAWN_FILES][2];
  int pawnMax[PAWN_FILES][2];
  int gameMoves;
  uint64_t hashKey;
  uint64_t keyHistory[KEY_HISTORY_SLOTS];
};

void SavePosition(PositionSnapshot& s);
void RestorePosition(const PositionSnapshot& s);
