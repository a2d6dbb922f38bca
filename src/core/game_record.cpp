#include "core/game_record.h"

#include <cstddef>
#include <deque>

#include "core/snapshot.h"

namespace {

// A game longer than this keeps only its last moves: a take-back that far
// is no one's need, and the record must not grow without bound when a
// console user pastes move after move.
constexpr size_t GAME_RECORD_MAX = 2048;

std::deque<PositionSnapshot> gameRecord;

}  // namespace

void ClearGameRecord() { gameRecord.clear(); }

void RecordGameMove(Position& pos) {
  if (gameRecord.size() >= GAME_RECORD_MAX) gameRecord.pop_front();
  gameRecord.emplace_back();
  SavePosition(pos, gameRecord.back());
}

int TakeBackGameMoves(Position& pos, int plies) {
  int taken = 0;
  while (taken < plies && !gameRecord.empty()) {
    RestorePosition(pos, gameRecord.back());
    gameRecord.pop_back();
    taken++;
  }
  return taken;
}
