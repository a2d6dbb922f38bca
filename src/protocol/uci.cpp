#include "protocol/uci.h"

#include <limits>
#include <string>

#include "base/console.h"
#include "engine/controller.h"
#include "engine/engine.h"
#include "engine/session.h"
#include "protocol/fen_input.h"
#include "protocol/identity.h"
#include "protocol/move_input.h"
#include "protocol/numbers.h"
#include "protocol/options.h"
#include "protocol/refusal.h"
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
  engine.settings.uci = true;
  engine.out.WriteLine(std::string("id name ") + ENGINE_NAME);
  engine.out.WriteLine(std::string("id author ") + ENGINE_AUTHOR);
  for (int i = 0; i < UCI_OPTION_COUNT; i++) engine.out.WriteLine(OptionLine(UCI_OPTIONS[i]));
  engine.out.WriteLine("uciok");
}

// Answered at once, also while a search runs: GUIs use it to see that the
// engine is alive, and the search goes on.
void CmdIsready(Engine& engine, const std::string&) { engine.out.WriteLine("readyok"); }

void CmdSetoption(Engine& engine, const std::string& rest) {
  std::string value;
  const UciOption* option = ReadSetoption(rest, value);
  if (option == nullptr) {
    Refuse(engine, "setoption" + rest, "no such option, or no value");
    return;
  }
  ApplyOption(engine, *option, value);
}

void CmdPosition(Engine& engine, const std::string& rest) {
  Worker& w = engine.MainWorker();
  Position& pos = engine.game;
  std::string first, tail;
  Tokenize(rest, first, tail);
  if (first == "fen") {
    std::string fen = WithoutLeadingBlanks(tail);
    if (fen.empty() || !SetUpFromFen(engine, fen.c_str())) {
      engine.out.WriteLine("Illegal position");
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

SearchRequest ReadUciGo(Engine& engine, Position& pos, const std::string& rest) {
  SearchRequest request;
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
      request.infinite = true;
      afterInfinite = true;
      continue;
    }
    if (word == "wtime" || word == "btime") {
      NextWord(text, value);
      if (word[0] != own) continue;
      engine.limits.timeRemains = engine.limits.timeBase =
          ReadDouble(value) * MICROS_PER_MILLISECOND;
      engine.limits.maxNodes = 0;
      engine.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
      engine.limits.timeReceived = true;
      clock = true;
    } else if (word == "winc" || word == "binc") {
      NextWord(text, value);
      if (word[0] != own) continue;
      engine.limits.timeInc = ReadDouble(value) * MICROS_PER_MILLISECOND;
      increment = true;
    } else if (word == "movestogo") {
      NextWord(text, value);
      engine.limits.movesPerPeriod = ReadInt(value);
      togo = true;
    } else if (word == "movetime") {
      NextWord(text, value);
      engine.limits.timeBase = 0;
      engine.limits.movesPerPeriod = 1;
      engine.limits.maxNodes = 0;
      engine.limits.timeInc = ReadDouble(value) * MICROS_PER_MILLISECOND;
      engine.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
      engine.limits.timeRemains = 0;
      fixedTime = true;
    } else if (word == "depth") {
      NextWord(text, value);
      engine.limits.maxNodes = 0;
      engine.limits.timeBase = engine.limits.timeRemains = NO_CLOCK;
      engine.limits.maxSearchDepth = ReadInt(value);
      depthOrNodes = true;
    } else if (word == "nodes") {
      NextWord(text, value);
      engine.limits.timeBase = engine.limits.timeRemains = NO_CLOCK;
      engine.limits.maxNodes = ReadInt(value);
      engine.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
      depthOrNodes = true;
    } else if (word == "ponder") {
      request.ponder = true;
    }
  }
  // Clock settings left from an earlier go: a period or a per-move time
  // that this go did not name would otherwise spend the whole clock on one
  // move, or cut an analysis short.
  if (request.infinite && !clock && !fixedTime) {
    engine.limits.timeBase = engine.limits.timeRemains = NO_CLOCK;
    if (!depthOrNodes) {
      engine.limits.maxNodes = 0;
      engine.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
    }
  }
  if ((clock || request.infinite || depthOrNodes) && !fixedTime) {
    if (!togo) engine.limits.movesPerPeriod = 0;
    if (!increment) engine.limits.timeInc = 0;
  }
  return request;
}

void CmdUcinewgame(Engine& engine, const std::string&) { StartNewGame(engine); }

void CmdPonderhit(Engine& engine, const std::string&) { engine.controller.UciPonderHit(); }
