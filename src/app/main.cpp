#include <cstring>
#include <iostream>

#include "app/bench.h"
#include "app/main_loop.h"
#include "control/clock.h"
#include "core/setup.h"

int main(int argc, char** argv) {
  // Set up the streams once, before anything is read: changing buffering
  // after input has been read can drop what is already buffered.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);

  NewGame();
  SetClockDefaults();
  // The one argument read: "vorpel bench" runs the benchmark and exits.
  if (argc > 1 && std::strcmp(argv[1], "bench") == 0) {
    RunBench();
    return 0;
  }
  RunMainLoop(std::cin);
  return 0;
}
