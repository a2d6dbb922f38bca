// The engine: the game's position and its record, the state its search
// threads share (settings, limits, clock, control flags, table), the game
// session and the search threads' workers. The protocol handlers reach the
// engine through it; the game's position changes only on the main thread,
// or on the search thread while it plays its move and before it hands the
// game back.
#pragma once

#include <memory>
#include <vector>

#include "core/game_record.h"
#include "core/position.h"
#include "core/types.h"
#include "engine/session_state.h"
#include "search/shared.h"
#include "search/worker.h"

class Engine {
 public:
  Engine();
  // The settings, limits, clock, control flags and table every worker
  // reads; made before the workers, which keep a reference.
  SearchShared shared;
  GameSession session;
  // The game's moves since its set-up, for take-backs.
  GameRecord record;
  // The root moves the next search is restricted to (UCI go searchmoves);
  // empty: every legal move. StartSearchThread hands them to that search
  // and empties this list, so no other search is restricted.
  std::vector<Move> nextSearchMoves;
  // The game as it stands: what the next search starts from.
  Position game{};
  // The worker of the search thread that decides and reports.
  Worker& MainWorker() { return *main_; }
  // Makes count helper workers ready for the main worker's next search,
  // never while it searches. A worker is kept once made.
  void SetHelpers(int count);

 private:
  std::unique_ptr<Worker> main_;
  std::vector<std::unique_ptr<Worker>> helpers_;
};
