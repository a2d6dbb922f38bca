#include "core/game_record.h"

#include <cstddef>

namespace {

// A game longer than this keeps only its last moves: a take-back that far
// is no one's need, and the record must not grow without bound when a
// console user pastes move after move.
constexpr size_t GAME_RECORD_MAX = 2048;

}  // namespace

void GameRecord::Clear() { moves_.clear(); }

void GameRecord::Record(Position& pos) {
  if (moves_.size() >= GAME_RECORD_MAX) moves_.pop_front();
  moves_.emplace_back();
  SavePosition(pos, moves_.back());
}

int GameRecord::TakeBack(Position& pos, int plies) {
  int taken = 0;
  while (taken < plies && !moves_.empty()) {
    RestorePosition(pos, moves_.back());
    moves_.pop_back();
    taken++;
  }
  return taken;
}
