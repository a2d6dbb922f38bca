// The engine: the game's position and the search threads' workers. The
// protocol handlers reach the engine through it; the game's position
// changes only on the main thread, or on the search thread while it plays
// its move and before it hands the game back.
#pragma once

#include <memory>
#include <vector>

#include "core/position.h"
#include "search/worker.h"

class Engine {
 public:
  Engine();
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
