#include "protocol/xboard.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "base/console.h"
#include "core/fen.h"
#include "core/game_record.h"
#include "core/position.h"
#include "engine/engine.h"
#include "engine/session.h"
#include "eval/eval.h"
#include "protocol/identity.h"
#include "protocol/numbers.h"
#include "protocol/options.h"
#include "protocol/tokenize.h"
#include "protocol/uci.h"
#include "search/clock.h"
#include "search/shared.h"
#include "search/worker.h"

const std::string FEATURE_LINE = std::string("feature myname=\"") + ENGINE_NAME +
                                 "\" setboard=1 analyze=1 san=0 colors=0 pause=0 usermove=0 "
                                 "time=1 draw=0 sigterm=0 sigint=0 ping=1 memory=1 smp=1 "
                                 "option=\"Move Overhead -spin 0 0 5000\" done=1 ";

constexpr double MICROS_PER_SECOND = 1000000.0;
constexpr double MICROS_PER_MINUTE = 60 * MICROS_PER_SECOND;
constexpr double MICROS_PER_CENTISECOND = 10000.0;

double LevelMinutes(const std::string& base) {
  size_t colon = base.find(':');
  if (colon == std::string::npos) return ReadDouble(base);
  // MIN:SEC is read as the number MIN.SEC; a single digit after the colon
  // counts as seconds ("0:5" is five seconds, not fifty).
  std::string number = base;
  number[colon] = '.';
  double v = std::fabs(ReadDouble(number));
  if (base.size() - colon - 1 == 1) v = std::trunc(v) + (v - std::trunc(v)) * 0.1;
  return std::trunc(v) + (v - std::trunc(v)) * 100 / 60;
}

void SetLevel(Engine& engine, int mps, double minutes, double incSeconds) {
  engine.shared.limits.maxNodes = 0;
  engine.shared.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
  engine.shared.limits.timeBase = engine.shared.limits.timeRemains = minutes * MICROS_PER_MINUTE;
  engine.shared.limits.timeInc = incSeconds * MICROS_PER_SECOND;
  engine.shared.limits.movesPerPeriod = mps;
}

void CmdSetboard(Engine& engine, const std::string& rest) {
  Position& pos = engine.game;
  // The old search's move belongs to the old board: it ends without one.
  if (engine.shared.control.busy) WaitSearchThread(engine);
  size_t start = rest.find_first_not_of(" \t");
  const char* text = start == std::string::npos ? "" : rest.c_str() + start;
  if (!SetupPosition(engine, pos, text)) WriteLine("Illegal position");
  RestartAnalysis(engine);
}

void CmdFen(Engine& engine, const std::string&) {
  Position& pos = engine.game;
  // While a search runs the board is the search's working copy: show the
  // position it started from instead.
  if (engine.shared.control.busy)
    WriteLine(engine.session.searchRootFen);
  else
    WriteLine(FenString(pos));
}

void CmdQuit(Engine& engine, const std::string&) {
  EndSearchThread(engine);
  engine.session.quit = true;
}

void CmdIgnore(Engine&, const std::string&) {}

namespace {

void TakeBack(Engine& engine, Position& pos, int plies) {
  // A search of the position being taken back ends without a move.
  EndSearchThread(engine);
  engine.record.TakeBack(pos, plies);
}

}  // namespace

void CmdUndo(Engine& engine, const std::string&) {
  TakeBack(engine, engine.game, 1);
  RestartAnalysis(engine);
}
void CmdRemove(Engine& engine, const std::string&) {
  TakeBack(engine, engine.game, 2);
  RestartAnalysis(engine);
}
void CmdTest(Engine&, const std::string&) {}

void CmdNew(Engine& engine, const std::string&) {
  Worker& w = engine.MainWorker();
  Position& pos = engine.game;
  StartNewGame(engine, w, pos);
  RestartAnalysis(engine);
}
void CmdGo(Engine& engine, const std::string& rest) {
  if (engine.shared.control.busy) return;
  if (engine.shared.settings.uci)
    ReadUciGo(engine, engine.game, rest);
  else
    engine.session.forceMode = false;
  StartSearchThread(engine);
}
void CmdLevel(Engine& engine, const std::string& rest) {
  if (engine.shared.control.busy) return;
  std::string mps, base, inc, tail;
  Tokenize(rest, mps, tail);
  Tokenize(tail, base, inc);
  SetLevel(engine, ReadInt(mps), LevelMinutes(base), ReadDouble(inc));
}
void CmdForce(Engine& engine, const std::string&) {
  // An analysis plays no side anyway: it goes on.
  if (engine.shared.control.busy && !engine.session.analyzing) WaitSearchThread(engine);
  engine.session.forceMode = true;
}
void CmdSn(Engine& engine, const std::string& rest) {
  if (engine.shared.control.busy) return;
  engine.shared.limits.timeBase = 0;
  engine.shared.limits.movesPerPeriod = 0;
  engine.shared.limits.timeInc = 0;
  engine.shared.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
  engine.shared.limits.maxNodes = ReadInt(rest);
}
void CmdSt(Engine& engine, const std::string& rest) {
  if (engine.shared.control.busy) return;
  engine.shared.limits.timeBase = 0;  // a fixed time per move: timeInc
  engine.shared.limits.movesPerPeriod = 1;
  engine.shared.limits.maxNodes = 0;
  engine.shared.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
  engine.shared.limits.timeInc = ReadDouble(rest) * MICROS_PER_SECOND;
  engine.shared.limits.timeRemains = 0;
}
void CmdSd(Engine& engine, const std::string& rest) {
  if (engine.shared.control.busy) return;
  engine.shared.limits.maxSearchDepth = ReadInt(rest);
}
void CmdProtover(Engine& engine, const std::string&) {
  if (engine.shared.control.busy) return;
  engine.shared.settings.xboard = true;
  engine.shared.settings.uci = false;
  WriteLine(FEATURE_LINE);
}
// Move now: the search ends at its next check and reports its move.
// An analysis has no move to make.
void CmdStop(Engine& engine, const std::string&) {
  if (!engine.session.analyzing) StopSearch(engine);
}
void CmdAnalyze(Engine& engine, const std::string&) { StartAnalysis(engine); }
void CmdExit(Engine& engine, const std::string&) { EndAnalysis(engine); }
void CmdResult(Engine& engine, const std::string&) {
  if (engine.shared.control.busy) WaitSearchThread(engine);
}
void CmdTime(Engine& engine, const std::string& rest) {
  // xboard reports the clocks before its move, while the engine ponders.
  if (SetOwnClock(engine, ReadDouble(rest) * MICROS_PER_CENTISECOND)) return;
  if (engine.shared.control.busy) {
    WriteLine("telluser time command recieved while engine is busy");
    return;
  }
  engine.shared.limits.timeRemains = ReadDouble(rest) * MICROS_PER_CENTISECOND;
  engine.shared.limits.timeReceived = true;
}
void CmdEval(Engine& engine, const std::string&) {
  Position& pos = engine.game;
  if (engine.shared.control.busy) return;
  // A cache of its own: the search thread may be using the worker's.
  auto cache = std::make_unique<PawnCache>();
  int fromWhite = Eval(pos, *cache);  // for the side not to move
  if (pos.wtm == WHITE) fromWhite = -fromWhite;
  WriteLine("Fast eval: " + std::to_string(pos.valOpn) + " / " + std::to_string(pos.valEnd));
  WriteLine("Eval: " + std::to_string(fromWhite));
  WriteLine("(positive is white advantage)");
  char key[32];
  std::snprintf(key, sizeof key, "hash key = 0x%llx", static_cast<unsigned long long>(pos.hashKey));
  WriteLine(key);
}
void CmdXboard(Engine& engine, const std::string&) {
  engine.shared.settings.xboard = true;
  engine.shared.settings.uci = false;
}
void CmdPost(Engine& engine, const std::string&) { engine.shared.settings.postThinking = true; }
void CmdNopost(Engine& engine, const std::string&) { engine.shared.settings.postThinking = false; }
// Pondering off: a ponder search ends without a move; a UCI ponder search
// becomes a normal one.
void CmdEasy(Engine& engine, const std::string&) {
  engine.session.ponderEnabled = false;
  if (engine.session.pondering)
    EndPondering(engine);
  else
    engine.shared.control.ponderOn = false;
}
// Pondering on: from the engine's next move it thinks on the opponent's
// time.
void CmdHard(Engine& engine, const std::string&) { engine.session.ponderEnabled = true; }
void CmdMemory(Engine& engine, const std::string& rest) {
  // The table must not change under a running search. xboard sends memory
  // before a game, so this is rare; the user is told rather than left with
  // a size that silently did not change.
  if (engine.shared.control.busy) {
    WriteLine("telluser memory ignored while the engine is thinking: the table keeps its size");
    return;
  }
  std::string megabytes, tail;
  Tokenize(rest, megabytes, tail);
  ResizeHash(engine.shared, ReadInt(megabytes));
}
void CmdPing(Engine& engine, const std::string& rest) {
  // pong tells the GUI that every earlier command has taken effect, and a
  // search of the engine's own move is one of them: its move line comes
  // first (xboard drops the moves it gets before the pong as stale). The
  // search's thread writes that line after clearing busy, so it is joined,
  // not just waited for. A search that never ends by itself (analysis,
  // pondering, settings that bound nothing) would hold the answer back for
  // ever: it is answered at once. Waiting blocks the commands behind the
  // ping; a GUI sends ping only to be in step, so that is what it asks.
  const bool endless = SearchIsEndless(engine);
  while (!endless && engine.session.searchThread.joinable() && !engine.session.resultWritten)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::string token, tail;
  Tokenize(rest, token, tail);
  WriteLine(token.empty() ? std::string("pong") : "pong " + token);
}
void CmdCores(Engine& engine, const std::string& rest) {
  // Stored also during a search: the next search takes it up.
  std::string cores, tail;
  Tokenize(rest, cores, tail);
  if (!cores.empty()) SetSearchThreads(engine, ReadInt(cores));
}
void CmdOption(Engine& engine, const std::string& rest) {
  // "option Move Overhead=300": the options of the feature line are rows of
  // the UCI table, set as setoption sets them.
  const size_t start = rest.find_first_not_of(" \t");
  const size_t equals = rest.find('=');
  if (start == std::string::npos || equals == std::string::npos || equals < start) return;
  const size_t end = rest.find_last_not_of(" \t", equals - 1);
  const UciOption* option = FindOption(rest.substr(start, end + 1 - start));
  if (option == nullptr) return;
  // The settings must not change under a running search.
  if (engine.shared.control.busy) {
    WriteLine(std::string("telluser option ") + option->name +
              " ignored while the engine is thinking");
    return;
  }
  ApplyOption(engine, *option, rest.substr(equals + 1));
}
