// The engine: what it holds (state.h) and the controller that runs its
// searches. The protocol handlers reach the engine through it, on the main
// thread.
#pragma once

#include "engine/controller.h"
#include "engine/state.h"

class Engine : public EngineState {
 public:
  Engine() = default;
  // The controller goes first: it ends the search thread before anything
  // the thread uses goes.
  SearchController controller{*this};
};
