// What the engine holds: the game's position and its record, what the GUI
// set for the searches to come, the state its search threads share (the
// running search's copy of the settings and limits, its clock and control
// flags, the table), the game session, the search threads' workers and the
// output. The game changes only on the thread that dispatches commands
// (it holds the controller's dispatch lock).
#pragma once

#include <memory>
#include <vector>

#include "base/console.h"
#include "core/game_record.h"
#include "core/position.h"
#include "core/types.h"
#include "engine/session_state.h"
#include "search/clock.h"
#include "search/helper_pool.h"
#include "search/root.h"
#include "search/settings.h"
#include "search/shared.h"
#include "search/worker.h"

class SearchListener;

class EngineState {
 public:
  EngineState();
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;

  // Where everything the engine prints goes.
  Output out;
  // What the GUI set for the searches to come: the commands write these at
  // any time, and each search runs on a copy taken when it starts.
  EngineSettings settings;
  SearchLimits limits;
  // The engine's own clock between its searches: the time the last one
  // used, and whether the allotment is a hard limit (TimeAllot reads and
  // keeps both).
  double tSpent = 0;
  bool tExact = false;
  // The running search's copy of the settings and limits, its clock,
  // control flags and table; made before the workers, which keep a
  // reference.
  SearchShared shared;
  GameSession session;
  // The game's moves since its set-up, for take-backs.
  GameRecord record;
  // The root moves the next search is restricted to (UCI go searchmoves);
  // empty: every legal move. The next search takes them and empties this
  // list, so no other search is restricted.
  std::vector<Move> nextSearchMoves;
  // The game as it stands: what the next search starts from.
  Position game{};
  // The worker of the search thread that decides and reports.
  Worker& MainWorker() { return *main_; }
  // Where the searches report, and the engine's own lines about the game.
  SearchListener* Listener() { return main_->listener; }
  void SetListener(SearchListener* listener) { main_->listener = listener; }
  // Makes count helper workers, and their threads, ready for the main
  // worker's next search, and ends those beyond count. Between searches
  // only.
  void SetHelpers(int count);

 private:
  std::unique_ptr<Worker> main_;
  std::vector<std::unique_ptr<Worker>> helpers_;
  // Ended before the workers it runs.
  HelperPool helperPool_{HelperSearch};
};
