#include "protocol/xboard.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/console.h"
#include "core/fen.h"
#include "core/game_record.h"
#include "core/position.h"
#include "engine/controller.h"
#include "engine/engine.h"
#include "engine/session.h"
#include "eval/eval.h"
#include "protocol/fen_input.h"
#include "protocol/identity.h"
#include "protocol/numbers.h"
#include "protocol/options.h"
#include "protocol/refusal.h"
#include "protocol/tokenize.h"
#include "protocol/uci.h"
#include "search/clock.h"
#include "search/shared.h"
#include "search/strength.h"
#include "search/worker.h"

const std::string FEATURE_LINE =
    std::string("feature myname=\"") + ENGINE_NAME +
    "\" setboard=1 analyze=1 san=0 colors=0 pause=0 usermove=0 "
    "time=1 draw=0 sigterm=0 sigint=0 ping=1 memory=1 smp=1 "
    "variants=\"normal,fischerandom\" "
    "option=\"Move Overhead -spin 0 0 5000\" "
    "option=\"UCI_LimitStrength -check 0\" "
    "option=\"UCI_Elo -spin " +
    std::to_string(STRENGTH_ELO_DEFAULT) + " " + std::to_string(STRENGTH_ELO_MIN) + " " +
    std::to_string(STRENGTH_ELO_MAX) + "\" option=\"Skill Level -spin " +
    std::to_string(SKILL_LEVEL_MAX) + " " + std::to_string(SKILL_LEVEL_MIN) + " " +
    std::to_string(SKILL_LEVEL_MAX) + "\" done=1 ";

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
  engine.limits.maxNodes = 0;
  engine.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
  engine.limits.timeBase = engine.limits.timeRemains = minutes * MICROS_PER_MINUTE;
  engine.limits.timeInc = incSeconds * MICROS_PER_SECOND;
  engine.limits.movesPerPeriod = mps;
}

void CmdSetboard(Engine& engine, const std::string& rest) {
  size_t start = rest.find_first_not_of(" \t");
  const char* text = start == std::string::npos ? "" : rest.c_str() + start;
  if (!SetUpFromFen(engine, text)) engine.out.WriteLine("Illegal position");
}

// The game as it stands: during a search, the position it started from (the
// game changes only once the search has ended).
void CmdFen(Engine& engine, const std::string&) { engine.out.WriteLine(FenString(engine.game)); }

void CmdQuit(Engine& engine, const std::string&) {
  engine.controller.EndSilently();
  engine.session.quit = true;
}

void CmdIgnore(Engine&, const std::string&) {}

void CmdUndo(Engine& engine, const std::string&) { engine.record.TakeBack(engine.game, 1); }
void CmdRemove(Engine& engine, const std::string&) { engine.record.TakeBack(engine.game, 2); }
void CmdTest(Engine&, const std::string&) {}

// xboard names the variant after new, so a new game is a normal one until
// it does; under UCI, UCI_Chess960 decides.
void CmdNew(Engine& engine, const std::string&) {
  if (!engine.settings.uci) engine.session.chess960 = false;
  StartNewGame(engine);
}

void CmdVariant(Engine& engine, const std::string& rest) {
  std::string name, tail;
  Tokenize(rest, name, tail);
  if (name != "normal" && name != "fischerandom") {
    Refuse(engine, "variant" + rest, "unknown variant, only normal and fischerandom are played");
    return;
  }
  engine.session.chess960 = name == "fischerandom";
  // The next set-up is read as the variant's. The game as it stands, after
  // new the initial position, is the same in both but for how its
  // castling is written; one set up with Chess960's rooks elsewhere keeps
  // its own until then.
  if (StandardCastleHomes(engine.game)) engine.game.castleSetup.chess960 = engine.session.chess960;
}

void CmdGo(Engine& engine, const std::string& rest) {
  if (engine.settings.uci) {
    const SearchRequest request = ReadUciGo(engine, engine.game, rest);
    engine.controller.Think(request);
    return;
  }
  // The engine plays the side to move from here on; thinking already, it
  // does.
  engine.session.forceMode = false;
  if (!engine.controller.Searching()) engine.controller.Think({});
}
void CmdLevel(Engine& engine, const std::string& rest) {
  std::string mps, base, inc, tail;
  Tokenize(rest, mps, tail);
  Tokenize(tail, base, inc);
  SetLevel(engine, ReadInt(mps), LevelMinutes(base), ReadDouble(inc));
}
void CmdForce(Engine& engine, const std::string&) { engine.session.forceMode = true; }
void CmdSn(Engine& engine, const std::string& rest) {
  engine.limits.timeBase = 0;
  engine.limits.movesPerPeriod = 0;
  engine.limits.timeInc = 0;
  engine.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
  engine.limits.maxNodes = ReadInt(rest);
}
void CmdSt(Engine& engine, const std::string& rest) {
  engine.limits.timeBase = 0;  // a fixed time per move: timeInc
  engine.limits.movesPerPeriod = 1;
  engine.limits.maxNodes = 0;
  engine.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
  engine.limits.timeInc = ReadDouble(rest) * MICROS_PER_SECOND;
  engine.limits.timeRemains = 0;
}
void CmdSd(Engine& engine, const std::string& rest) {
  engine.limits.maxSearchDepth = ReadInt(rest);
}
void CmdProtover(Engine& engine, const std::string&) {
  engine.settings.xboard = true;
  engine.settings.uci = false;
  engine.out.WriteLine(FEATURE_LINE);
}
// Move now: the search ends at once and reports its move.
void CmdStop(Engine& engine, const std::string&) { engine.controller.MoveNow(); }
void CmdAnalyze(Engine& engine, const std::string&) { engine.controller.Analyse(); }
void CmdExit(Engine& engine, const std::string&) { engine.controller.LeaveAnalysis(); }
// The game is over: a running search has ended already; an analysis ends.
void CmdResult(Engine& engine, const std::string&) { engine.controller.LeaveAnalysis(); }
void CmdTime(Engine& engine, const std::string& rest) {
  // xboard reports the clocks before its move, also while the engine
  // ponders: the clock its next search runs on.
  engine.controller.ReportClock(ReadDouble(rest) * MICROS_PER_CENTISECOND);
}
void CmdEval(Engine& engine, const std::string&) {
  Position& pos = engine.game;
  // A cache of its own: the search thread may be using the worker's.
  auto cache = std::make_unique<PawnCache>();
  int fromWhite = Eval(pos, *cache);  // for the side not to move
  if (pos.wtm == WHITE) fromWhite = -fromWhite;
  engine.out.WriteLine("Fast eval: " + std::to_string(pos.valOpn) + " / " +
                       std::to_string(pos.valEnd));
  engine.out.WriteLine("Eval: " + std::to_string(fromWhite));
  engine.out.WriteLine("(positive is white advantage)");
  char key[32];
  std::snprintf(key, sizeof key, "hash key = 0x%llx", static_cast<unsigned long long>(pos.hashKey));
  engine.out.WriteLine(key);
}
void CmdXboard(Engine& engine, const std::string&) {
  engine.settings.xboard = true;
  engine.settings.uci = false;
}
void CmdPost(Engine& engine, const std::string&) { engine.controller.SetPost(true); }
void CmdNopost(Engine& engine, const std::string&) { engine.controller.SetPost(false); }
// Pondering off: the engine's own ponder search ends without a move; a UCI
// ponder search becomes a normal one.
void CmdEasy(Engine& engine, const std::string&) {
  engine.session.ponderEnabled = false;
  engine.controller.PonderOff();
}
// Pondering on: from the engine's next move it thinks on the opponent's
// time.
void CmdHard(Engine& engine, const std::string&) { engine.session.ponderEnabled = true; }
void CmdMemory(Engine& engine, const std::string& rest) {
  std::string megabytes, tail;
  Tokenize(rest, megabytes, tail);
  ResizeHash(engine.shared, ReadInt(megabytes));
}
void CmdPing(Engine& engine, const std::string& rest) {
  // Every command before it has been done: the command table holds a ping
  // back behind a search of the engine's own move, whose move line comes
  // first (xboard drops the moves it gets before the pong as stale).
  std::string token, tail;
  Tokenize(rest, token, tail);
  engine.out.WriteLine(token.empty() ? std::string("pong") : "pong " + token);
}
void CmdCores(Engine& engine, const std::string& rest) {
  // The next search takes it up.
  std::string cores, tail;
  Tokenize(rest, cores, tail);
  if (!cores.empty()) SetSearchThreads(engine, ReadInt(cores));
}
void CmdOption(Engine& engine, const std::string& rest) {
  // "option Move Overhead=300": the options of the feature line are rows of
  // the UCI table, set as setoption sets them.
  std::string value;
  const UciOption* option = ReadXboardOption(rest, value);
  if (option == nullptr) {
    Refuse(engine, "option" + rest, "no such option");
    return;
  }
  ApplyOption(engine, *option, value);
}
