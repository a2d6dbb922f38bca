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

void CmdUci(Engine&, const std::string&) {
  uci = true;
  WriteLine(std::string("id name ") + ENGINE_NAME);
  WriteLine(std::string("id author ") + ENGINE_AUTHOR);
  for (int i = 0; i < UCI_OPTION_COUNT; i++) WriteLine(OptionLine(UCI_OPTIONS[i]));
  WriteLine("uciok");
}

// Answered at once, also while a search runs: GUIs use it to see that the
// engine is alive, and the search goes on.
void CmdIsready(Engine&, const std::string&) { WriteLine("readyok"); }

void CmdSetoption(Engine&, const std::string& rest) {
  // The table, the threads and the lines belong to the running search.
  if (busy) {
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
  if (option->type == OptionType::SPIN) {
    // A GUI's value out of range is held to the range; one that is no
    // number changes nothing.
    if (!IsWholeNumber(setting)) return;
    setting = std::to_string(SpinValue(*option, setting));
  }
  option->apply(setting);
}

void CmdPosition(Engine& engine, const std::string& rest) {
  Worker& w = engine.MainWorker();
  Position& pos = engine.game;
  if (busy) return;
  std::string first, tail;
  Tokenize(rest, first, tail);
  if (first == "fen") {
    std::string fen = WithoutLeadingBlanks(tail);
    if (fen.empty() || !SetupPosition(pos, fen.c_str())) {
      WriteLine("Illegal position");
      return;
    }
  } else {
    NewGame(w, pos);
  }
  size_t at = tail.find("moves");
  if (at == std::string::npos) return;
  std::string moves = WithoutLeadingBlanks(tail.substr(at + 5)), move;
  // The first move that is not legal here ends the list.
  while (NextWord(moves, move))
    if (!ParseMoveText(pos, move.c_str())) break;
}

void ReadUciGo(Position& pos, const std::string& rest) {
  ponderOn = false;
  infinite = false;
  // What this go names; a leftover from an earlier go must not bound it.
  bool clock = false, fixedTime = false, depthOrNodes = false;
  bool togo = false, increment = false;
  std::string text = rest, word, value;
  const char own = pos.wtm == WHITE ? 'w' : 'b';
  nextSearchMoves.clear();
  bool afterInfinite = false;
  while (NextWord(text, word)) {
    if (word == "searchmoves") {
      // The moves run up to the next word that is no move; a move not
      // legal here restricts nothing.
      std::string after = text;
      while (NextWord(after, value) && LooksLikeMove(value)) {
        text = after;
        Move move = FindLegalMove(pos, value.c_str());
        if (move != MOVE_NONE) nextSearchMoves.push_back(move);
      }
      continue;
    }
    // Nothing after infinite is read, but the moves an analysis is kept to.
    if (afterInfinite) continue;
    if (word == "infinite") {
      infinite = true;
      afterInfinite = true;
      continue;
    }
    if (word == "wtime" || word == "btime") {
      NextWord(text, value);
      if (word[0] != own) continue;
      timeRemains = timeBase = ReadDouble(value) * MICROS_PER_MILLISECOND;
      maxNodes = 0;
      maxSearchDepth = DEFAULT_MAX_DEPTH;
      timeReceived = true;
      clock = true;
    } else if (word == "winc" || word == "binc") {
      NextWord(text, value);
      if (word[0] != own) continue;
      timeInc = ReadDouble(value) * MICROS_PER_MILLISECOND;
      increment = true;
    } else if (word == "movestogo") {
      NextWord(text, value);
      movesPerPeriod = ReadInt(value);
      togo = true;
    } else if (word == "movetime") {
      NextWord(text, value);
      timeBase = 0;
      movesPerPeriod = 1;
      maxNodes = 0;
      timeInc = ReadDouble(value) * MICROS_PER_MILLISECOND;
      maxSearchDepth = DEFAULT_MAX_DEPTH;
      timeRemains = 0;
      fixedTime = true;
    } else if (word == "depth") {
      NextWord(text, value);
      maxNodes = 0;
      timeBase = timeRemains = NO_CLOCK;
      maxSearchDepth = ReadInt(value);
      depthOrNodes = true;
    } else if (word == "nodes") {
      NextWord(text, value);
      timeBase = timeRemains = NO_CLOCK;
      maxNodes = ReadInt(value);
      maxSearchDepth = DEFAULT_MAX_DEPTH;
      depthOrNodes = true;
    } else if (word == "ponder") {
      ponderOn = true;
    }
  }
  // Clock settings left from an earlier go: a period or a per-move time
  // that this go did not name would otherwise spend the whole clock on one
  // move, or cut an analysis short.
  if (infinite && !clock && !fixedTime) {
    timeBase = timeRemains = NO_CLOCK;
    if (!depthOrNodes) {
      maxNodes = 0;
      maxSearchDepth = DEFAULT_MAX_DEPTH;
    }
  }
  if ((clock || infinite || depthOrNodes) && !fixedTime) {
    if (!togo) movesPerPeriod = 0;
    if (!increment) timeInc = 0;
  }
}

void CmdUcinewgame(Engine& engine, const std::string& rest) {
  Worker& w = engine.MainWorker();
  Position& pos = engine.game;
  (void)rest;
  StopSearch();
  StartNewGame(w, pos);
}

void CmdPonderhit(Engine&, const std::string&) {
  // Without a search there is nothing to turn into a normal one.
  if (!busy) return;
  // Sent right behind its go, it would otherwise weigh the last search's
  // timer and allotment: wait the moment until this search has its own.
  while (busy && !searchTimed) std::this_thread::yield();
  // Only a ponder search ends on ponderhit; an analysis waits for stop.
  if (!busy || !ponderOn) return;
  OnPonderhit();
  guiReleased = true;
}
