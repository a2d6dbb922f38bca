#include "app/main_loop.h"

#include <string>

#include "app/commands.h"
#include "base/console.h"
#include "engine/engine.h"
#include "engine/session.h"
#include "protocol/move_input.h"
#include "protocol/tokenize.h"
#include "protocol/xboard.h"
#include "search/clock.h"

void RunMainLoop(Engine& engine, std::istream& in) {
  std::string line;
  while (!engine.session.quit) {
    // Lines are read whole, whatever their length.
    if (!std::getline(in, line)) {
      EndOfInput(engine);
      break;
    }
    RunLine(engine, line);
  }
  EndSearchThread(engine);
}

void EndOfInput(Engine& engine) {
  // The GUI is gone or the script has ended: a search with a bound still
  // finishes and reports its move, an endless one (analysis, pondering, or
  // one whose settings bound nothing, as go nodes 0 does) is stopped and
  // reports it; then the program ends instead of spinning.
  if (engine.session.pondering)
    EndPondering(engine);
  else if (engine.session.analyzing)
    EndAnalysis(engine);
  else if (SearchIsEndless(engine))
    StopSearch(engine);
  if (engine.session.searchThread.joinable()) engine.session.searchThread.join();
  engine.session.quit = true;
}

void RunLine(Engine& engine, const std::string& text) {
  Position& pos = engine.game;
  // Windows GUIs end their lines in CR LF, and a trailing blank is no part
  // of a command: "e2e4\r" is the move e2e4.
  const size_t end = text.find_last_not_of(" \t\r");
  const std::string line = end == std::string::npos ? std::string() : text.substr(0, end + 1);
  if (DispatchCommand(engine, line)) return;
  // The opponent's move while the engine ponders: the one it expected
  // turns the ponder search into the engine's own, any other ends it. A
  // move during an analysis: the search of the old position ends.
  if (engine.session.pondering && LooksLikeMove(line)) {
    if (PonderHit(engine, FindLegalMove(pos, line.c_str()))) return;
    EndPondering(engine);
  }
  if (engine.session.analyzing && LooksLikeMove(line)) WaitSearchThread(engine);
  if (engine.shared.control.busy || !LooksLikeMove(line)) {
    WriteLine("Unknown command: " + line);
    return;
  }
  if (!ParseMoveText(engine, pos, line.c_str())) {
    WriteLine("Illegal move");
    RestartAnalysis(engine);
    return;
  }
  if (engine.session.analyzing) {
    RestartAnalysis(engine);
    return;
  }
  if (engine.session.forceMode) return;
  StartSearchThread(engine);
}
