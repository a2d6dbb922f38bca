#include "app/main_loop.h"

#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "app/commands.h"
#include "engine/controller.h"
#include "engine/engine.h"

namespace {

// Runs what can run now, holding the dispatch lock.
void Dispatch(Engine& engine) {
  std::lock_guard<std::mutex> lock(engine.controller.Dispatch());
  RunPending(engine);
}

}  // namespace

void RunMainLoop(Engine& engine, std::istream& in) {
  // The main thread reads and runs each line as it comes, so that isready,
  // stop and quit are answered as soon as they are read. A search that ends
  // while it waits for input is delivered by the watcher, with the lines
  // that waited for it.
  SearchController& controller = engine.controller;
  std::thread watcher([&engine, &controller] {
    while (controller.AwaitSearchEnd()) Dispatch(engine);
  });
  std::string line;
  while (!engine.session.quit) {
    if (!std::getline(in, line)) {
      // The GUI is gone or the script has ended: as quit.
      controller.PostEndOfInput();
      Dispatch(engine);
      break;
    }
    controller.PostLine(std::move(line));
    Dispatch(engine);
  }
  // The watcher and the search thread are told to end together, and then
  // waited for.
  controller.StopWatching();
  controller.Shutdown();
  watcher.join();
}

void RunLine(Engine& engine, const std::string& line) {
  engine.controller.PostLine(line);
  Dispatch(engine);
}
