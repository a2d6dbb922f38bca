#include "app/main_loop.h"

#include <string>
#include <thread>
#include <utility>

#include "app/commands.h"
#include "engine/controller.h"
#include "engine/engine.h"

void RunMainLoop(Engine& engine, std::istream& in) {
  // The reader hands every line over at once, so that stop, isready and
  // quit are read while a command waits for a search; its handle outlives
  // the engine, in case the GUI keeps the input open after quit.
  SearchController::Input input = engine.controller.InputHandle();
  std::thread reader([input, &in]() mutable {
    std::string line;
    while (std::getline(in, line)) input.Post(std::move(line));
    input.End();
  });
  while (!engine.session.quit)
    if (!RunPending(engine)) engine.controller.WaitForWork();
  engine.controller.EndSilently();
  reader.detach();
}

void RunLine(Engine& engine, const std::string& line) {
  engine.controller.PostLine(line);
  RunPending(engine);
}
