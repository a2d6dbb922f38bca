#include <iostream>

#include "app/main_loop.h"
#include "control/clock.h"
#include "core/setup.h"

int main(int, char**) {
  // Set up the streams once, before anything is read: changing buffering
  // after input has been read can drop what is already buffered.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);

  NewGame();
  SetClockDefaults();
  RunMainLoop(std::cin);
  return 0;
}
