#include "app/move_line.h"

#include "base/console.h"
#include "engine/controller.h"
#include "engine/engine.h"
#include "protocol/move_input.h"

void CmdMoveLine(Engine& engine, const std::string& line) {
  SearchController& controller = engine.controller;
  // The opponent's move while the engine ponders: the one it expected
  // turns the ponder search into the engine's own, any other ends it.
  if (controller.State() == SearchState::PONDERING) {
    if (controller.PonderHit(FindLegalMove(engine.game, line.c_str()))) return;
    controller.EndSilently();
  }
  if (!ParseMoveText(engine, engine.game, line.c_str())) {
    engine.out.WriteLine("Illegal move");
    return;
  }
  // An analysis starts again on the new position by itself.
  if (controller.AnalyzeMode() || engine.session.forceMode) return;
  controller.Think({});
}
