#include "protocol/uci.h"

#include <limits>
#include <string>
#include <thread>

#include "base/console.h"
#include "engine/engine.h"
#include "engine/session.h"
#include "protocol/identity.h"
#include "protocol/move_input.h"
#include "protocol/numbers.h"
#include "protocol/options.h"
#include "protocol/tokenize.h"
#include "search/clock.h"
#include "search/root.h"
#include "search/worker.h"

namespace {

constexpr double MICROS_PER_MILLISECOND = 1000.0;
constexpr double NO_CLOCK = std::numeric_limits<double>::infinity();

// Takes the next word off text; false once only separators are left.
bool NextWord(std::string& text, std::string& word) {
  std::string rest;
  Tokenize(text, word, rest);
  text = rest;
  return !word.empty();
}

std::string WithoutLeadingBlanks(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : text.substr(start);
}

}  // namespace

void CmdUci(Engine& engine, const std::string&) {
  engine.shared.settings.uci = true;
  WriteLine(std::string("id name ") + ENGINE_NAME);
  WriteLine(std::string("id author ") + ENGINE_AUTHOR);
  for (int i = 0; i < UCI_OPTION_COUNT; i++) WriteLine(OptionLine(UCI_OPTIONS[i]));
  WriteLine("uciok");
}

// Answered at once, also while a search runs: GUIs use it to see that the
// engine is alive, and the search goes on.
void CmdIsready(Engine&, const std::string&) { WriteLine("readyok"); }

void CmdSetoption(Engine& engine, const std::string& rest) {
  // The table, the threads and the lines belong to the running search.
  if (engine.shared.control.busy) {
    WriteLine("info string setoption ignored: the engine is searching; send it after bestmove");
    return;
  }
  std::string text = rest, word, optionName, setting;
  if (!NextWord(text, word) || word != "name") return;
  // A name may have blanks in it (Move Overhead): it is every word up to
  // "value", one blank between them.
  bool valueNamed = false;
  while (NextWord(text, word)) {
    if (word == "value") {
      valueNamed = true;
      break;
    }
    optionName += optionName.empty() ? word : " " + word;
  }
  const UciOption* option = FindOption(optionName);
  if (option == nullptr || !valueNamed) return;
  NextWord(text, setting);
  ApplyOption(engine, *option, setting);
}

void CmdPosition(Engine& engine, const std::string& rest) {
  Worker& w = engine.MainWorker();
  Position& pos = engine.game;
  if (engine.shared.control.busy) return;
  std::string first, tail;
  Tokenize(rest, first, tail);
  if (first == "fen") {
    std::string fen = WithoutLeadingBlanks(tail);
    if (fen.empty() || !SetupPosition(engine, pos, fen.c_str())) {
      WriteLine("Illegal position");
      return;
    }
  } else {
    NewGame(engine, w, pos);
  }
  size_t at = tail.find("moves");
  if (at == std::string::npos) return;
  std::string moves = WithoutLeadingBlanks(tail.substr(at + 5)), move;
  // The first move that is not legal here ends the list.
  while (NextWord(moves, move))
    if (!ParseMoveText(engine, pos, move.c_str())) break;
}

void ReadUciGo(Engine& engine, Position& pos, const std::string& rest) {
  engine.shared.control.ponderOn = false;
  engine.shared.control.infinite = false;
  // What this go names; a leftover from an earlier go must not bound it.
  bool clock = false, fixedTime = false, depthOrNodes = false;
  bool togo = false, increment = false;
  std::string text = rest, word, value;
  const char own = pos.wtm == WHITE ? 'w' : 'b';
  engine.nextSearchMoves.clear();
  bool afterInfinite = false;
  while (NextWord(text, word)) {
    if (word == "searchmoves") {
      // The moves run up to the next word that is no move; a move not
      // legal here restricts nothing.
      std::string after = text;
      while (NextWord(after, value) && LooksLikeMove(value)) {
        text = after;
        Move move = FindLegalMove(pos, value.c_str());
        if (move != MOVE_NONE) engine.nextSearchMoves.push_back(move);
      }
      continue;
    }
    // Nothing after infinite is read, but the moves an analysis is kept to.
    if (afterInfinite) continue;
    if (word == "infinite") {
      engine.shared.control.infinite = true;
      afterInfinite = true;
      continue;
    }
    if (word == "wtime" || word == "btime") {
      NextWord(text, value);
      if (word[0] != own) continue;
      engine.shared.limits.timeRemains = engine.shared.limits.timeBase =
          ReadDouble(value) * MICROS_PER_MILLISECOND;
      engine.shared.limits.maxNodes = 0;
      engine.shared.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
      engine.shared.limits.timeReceived = true;
      clock = true;
    } else if (word == "winc" || word == "binc") {
      NextWord(text, value);
      if (word[0] != own) continue;
      engine.shared.limits.timeInc = ReadDouble(value) * MICROS_PER_MILLISECOND;
      increment = true;
    } else if (word == "movestogo") {
      NextWord(text, value);
      engine.shared.limits.movesPerPeriod = ReadInt(value);
      togo = true;
    } else if (word == "movetime") {
      NextWord(text, value);
      engine.shared.limits.timeBase = 0;
      engine.shared.limits.movesPerPeriod = 1;
      engine.shared.limits.maxNodes = 0;
      engine.shared.limits.timeInc = ReadDouble(value) * MICROS_PER_MILLISECOND;
      engine.shared.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
      engine.shared.limits.timeRemains = 0;
      fixedTime = true;
    } else if (word == "depth") {
      NextWord(text, value);
      engine.shared.limits.maxNodes = 0;
      engine.shared.limits.timeBase = engine.shared.limits.timeRemains = NO_CLOCK;
      engine.shared.limits.maxSearchDepth = ReadInt(value);
      depthOrNodes = true;
    } else if (word == "nodes") {
      NextWord(text, value);
      engine.shared.limits.timeBase = engine.shared.limits.timeRemains = NO_CLOCK;
      engine.shared.limits.maxNodes = ReadInt(value);
      engine.shared.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
      depthOrNodes = true;
    } else if (word == "ponder") {
      engine.shared.control.ponderOn = true;
    }
  }
  // Clock settings left from an earlier go: a period or a per-move time
  // that this go did not name would otherwise spend the whole clock on one
  // move, or cut an analysis short.
  if (engine.shared.control.infinite && !clock && !fixedTime) {
    engine.shared.limits.timeBase = engine.shared.limits.timeRemains = NO_CLOCK;
    if (!depthOrNodes) {
      engine.shared.limits.maxNodes = 0;
      engine.shared.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
    }
  }
  if ((clock || engine.shared.control.infinite || depthOrNodes) && !fixedTime) {
    if (!togo) engine.shared.limits.movesPerPeriod = 0;
    if (!increment) engine.shared.limits.timeInc = 0;
  }
}

void CmdUcinewgame(Engine& engine, const std::string& rest) {
  Worker& w = engine.MainWorker();
  Position& pos = engine.game;
  (void)rest;
  StopSearch(engine);
  StartNewGame(engine, w, pos);
}

void CmdPonderhit(Engine& engine, const std::string&) {
  // Without a search there is nothing to turn into a normal one.
  if (!engine.shared.control.busy) return;
  // Sent right behind its go, it would otherwise weigh the last search's
  // timer and allotment: wait the moment until this search has its own.
  while (engine.shared.control.busy && !engine.shared.control.searchTimed)
    std::this_thread::yield();
  // Only a ponder search ends on ponderhit; an analysis waits for stop.
  if (!engine.shared.control.busy || !engine.shared.control.ponderOn) return;
  engine.shared.time.OnPonderhit();
  engine.shared.control.guiReleased = true;
}
