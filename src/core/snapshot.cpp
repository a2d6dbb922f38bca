#include "core/snapshot.h"

#include <cstring>

void SavePosition(PositionSnapshot& s) {
  std::memcpy(s.board, board, sizeof board);
  s.wtm = wtm;
  std::memcpy(s.lists, pieceLists, sizeof pieceLists);
  for (int c = 0; c < 2; c++) s.kingIndex[c] = kingIter[c].index;
  std::memcpy(s.records, stateRecords, sizeof stateRecords);
  s.ply = ply;
  s.reversibleMoves = reversibleMoves;
  s.material = material;
  std::memcpy(s.pawnMin, pawnMin, sizeof pawnMin);
  std::memcpy(s.pawnMax, pawnMax, sizeof pawnMax);
  s.gameMoves = gameMoves;
  s.hashKey = hashKey;
  std::memcpy(s.keyHistory, keyHistory, sizeof keyHistory);
}

void RestorePosition(const PositionSnapshot& s) {
  std::memcpy(board, s.board, sizeof board);
  wtm = s.wtm;
  std::memcpy(pieceLists, s.lists, sizeof pieceLists);
  for (int c = 0; c < 2; c++) {
    kingIter[c].index = s.kingIndex[c];
    kingIter[c].list = &pieceLists[c];
  }
  std::memcpy(stateRecords, s.records, sizeof stateRecords);
  ply = s.ply;
  reversibleMoves = s.reversibleMoves;
  material = s.material;
  std::memcpy(pawnMin, s.pawnMin, sizeof pawnMin);
  std::memcpy(pawnMax, s.pawnMax, sizeof pawnMax);
  gameMoves = s.gameMoves;
  hashKey = s.hashKey;
  std::memcpy(keyHistory, s.keyHistory, sizeof keyHistory);
}
