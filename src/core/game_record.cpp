#include "core/game_record.h"

#include <cstddef>
#include <cstdint>
#include <deque>

#include "core/snapshot.h"
#include "eval/psq.h"

namespace {

struct RecordedPosition {
  PositionSnapshot position;
  int16_t valOpn;
  int16_t valEnd;
};

// A game longer than this keeps only its last moves: a take-back that far
// is no one's need, and the record must not grow without bound when a
// console user pastes move after move.
constexpr size_t GAME_RECORD_MAX = 2048;

std::deque<RecordedPosition> gameRecord;

}  // namespace

void ClearGameRecord() { gameRecord.clear(); }

void RecordGameMove() {
  if (gameRecord.size() >= GAME_RECORD_MAX) gameRecord.pop_front();
  gameRecord.emplace_back();
  RecordedPosition& entry = gameRecord.back();
  SavePosition(entry.position);
  entry.valOpn = valOpn;
  entry.valEnd = valEnd;
}

int TakeBackGameMoves(int plies) {
  int taken = 0;
  while (taken < plies && !gameRecord.empty()) {
    const RecordedPosition& entry = gameRecord.back();
    RestorePosition(entry.position);
    valOpn = entry.valOpn;
    valEnd = entry.valEnd;
    gameRecord.pop_back();
    taken++;
  }
  return taken;
}
