#include "app/commands.h"

#include "app/bench.h"
#include "app/move_line.h"
#include "app/perft_command.h"
#include "base/console.h"
#include "engine/controller.h"
#include "engine/engine.h"
#include "protocol/options.h"
#include "protocol/refusal.h"
#include "protocol/tokenize.h"
#include "protocol/uci.h"
#include "protocol/xboard.h"

namespace {

constexpr Outcome N = Outcome::NOW;
constexpr Outcome W = Outcome::WAIT;
constexpr Outcome B = Outcome::BOUNDED;
constexpr Outcome E = Outcome::END;
constexpr Outcome R = Outcome::RESTART;
constexpr Outcome X = Outcome::REFUSE;

// Rows that behave alike. The columns: idle, thinking, pondering,
// analysing; {UCI, xboard} where the protocol of the running search
// decides.
#define ALWAYS N, N, N, N
// Changes the game: the engine's own searches end, the GUI's wait.
#define SETS_UP N, Rule(W, E), Rule(W, E), Rule(W, R)
// Changes the clock or the limits of the searches to come.
#define SETS_CLOCK N, W, Rule(W, E), Rule(W, N)
// Needs the engine to itself (the table, or the processor for a count).
#define NEEDS_ENGINE N, W, Rule(W, E), Rule(W, X)
// Starts again: every search ends; an xboard analysis goes on afresh.
#define STARTS_AGAIN N, E, E, Rule(E, R)
// Move now, and stop.
#define STOPS X, N, Rule(N, X), Rule(N, X)
// Switches the protocol: the running search ends under the one it began in.
#define SWITCHES N, E, E, E

}  // namespace

// Lookup order; words are compared exactly, case included. The protocol
// words come first; bench is the engine's own. doc/commands.md explains
// each outcome.
const Command CommandTable[] = {
    {"new", CmdNew, STARTS_AGAIN},
    {"setboard", CmdSetboard, SETS_UP},
    {"set", CmdSetboard, SETS_UP},
    {"quit", CmdQuit, ALWAYS, true},
    {"q", CmdQuit, ALWAYS, true},
    {"perft", CmdPerft, NEEDS_ENGINE},
    {"go", CmdGo, N, Rule(W, N), Rule(W, E), Rule(W, E)},
    {"level", CmdLevel, SETS_CLOCK},
    {"force", CmdForce, N, E, E, Rule(E, N)},
    {"sn", CmdSn, SETS_CLOCK},
    {"st", CmdSt, SETS_CLOCK},
    {"sd", CmdSd, SETS_CLOCK},
    {"protover", CmdProtover, SWITCHES},
    {"?", CmdStop, STOPS, true},
    {"result", CmdResult, N, E, E, Rule(E, N)},
    {"time", CmdTime, N, X, Rule(X, N), N, false, Refusal::BUSY},
    {"eval", CmdEval, ALWAYS},
    {"test", CmdTest, ALWAYS},
    {"fen", CmdFen, ALWAYS},
    {"variant", CmdVariant, SETS_UP},
    {"xboard", CmdXboard, SWITCHES},
    {"easy", CmdEasy, ALWAYS},
    {"hard", CmdHard, ALWAYS},
    {"memory", CmdMemory, N, W, Rule(W, E), Rule(W, R)},
    {"ping", CmdPing, N, B, N, N},
    {"cores", CmdCores, ALWAYS},
    {"option", CmdOption, ALWAYS},
    {"analyze", CmdAnalyze, STARTS_AGAIN},
    {"exit", CmdExit, X, X, X, Rule(X, N)},
    {"undo", CmdUndo, STARTS_AGAIN},
    {"remove", CmdRemove, STARTS_AGAIN},
    {"computer", CmdIgnore, ALWAYS},
    {"post", CmdPost, ALWAYS},
    {"nopost", CmdNopost, ALWAYS},
    {"random", CmdIgnore, ALWAYS},
    {"rejected", CmdIgnore, ALWAYS},
    {"otim", CmdIgnore, ALWAYS},
    {"accepted", CmdIgnore, ALWAYS},
    {".", CmdIgnore, ALWAYS},
    {"", CmdIgnore, ALWAYS},  // empty lines and lines of separators only
    {"uci", CmdUci, SWITCHES},
    {"setoption", CmdSetoption, ALWAYS},
    {"isready", CmdIsready, ALWAYS, true},
    {"position", CmdPosition, SETS_UP},
    {"ucinewgame", CmdUcinewgame, STARTS_AGAIN},
    {"stop", CmdStop, STOPS, true},
    {"ponderhit", CmdPonderhit, X, X, Rule(N, X), X, true},
    {"bench", CmdBench, NEEDS_ENGINE},
};
const int COMMAND_COUNT = sizeof CommandTable / sizeof CommandTable[0];

namespace {

// A line that is no command but has the shape of a move: the opponent's.
const Command MOVE_ROW{"", CmdMoveLine, N, X, Rule(X, N), Rule(X, R), false, Refusal::UNKNOWN};
// Anything else.
const Command UNKNOWN_ROW{"", CmdIgnore, X, X, X, X, false, Refusal::UNKNOWN};

// Windows GUIs end their lines in CR LF, and a trailing blank is no part
// of a command: "e2e4\r" is the move e2e4.
std::string Trimmed(const std::string& text) {
  const size_t end = text.find_last_not_of(" \t\r");
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// castlingWords: the game is Chess960's, whose castling may come as O-O.
const Command& RowOf(const std::string& line, std::string& rest, bool castlingWords) {
  std::string word;
  Tokenize(line, word, rest);
  for (int i = 0; i < COMMAND_COUNT; i++)
    if (word == CommandTable[i].word) return CommandTable[i];
  rest = line;
  return LooksLikeMove(line) || (castlingWords && LooksLikeCastling(line)) ? MOVE_ROW : UNKNOWN_ROW;
}

const Command& MemoryRow() {
  for (int i = 0; i < COMMAND_COUNT; i++)
    if (CommandHandler(CmdMemory) == CommandTable[i].handler) return CommandTable[i];
  return UNKNOWN_ROW;
}

// The table's size is one option that the running search uses: setting
// it follows memory's rule.
const Command& RuleRowOf(const Command& row, const std::string& rest) {
  std::string value;
  if (row.handler == CommandHandler(CmdSetoption) && IsHashOption(ReadSetoption(rest, value)))
    return MemoryRow();
  if (row.handler == CommandHandler(CmdOption) && IsHashOption(ReadXboardOption(rest, value)))
    return MemoryRow();
  return row;
}

Outcome Resolve(Engine& engine, const Command& row, const std::string& rest) {
  const SearchController& controller = engine.controller;
  const Command& rules = RuleRowOf(row, rest);
  Rule rule = rules.idle;
  switch (controller.State()) {
    case SearchState::IDLE: break;
    case SearchState::THINKING: rule = rules.thinking; break;
    case SearchState::PONDERING: rule = rules.pondering; break;
    case SearchState::ANALYSING: rule = rules.analysing; break;
  }
  const bool uci = controller.Searching() ? controller.SearchUnderUci() : bool(engine.settings.uci);
  const Outcome outcome = uci ? rule.uci : rule.xboard;
  if (outcome == Outcome::BOUNDED)
    return controller.SearchEndsByItself() ? Outcome::WAIT : Outcome::NOW;
  return outcome;
}

const char* StateReason(SearchState state) {
  switch (state) {
    case SearchState::THINKING: return "the engine is thinking";
    case SearchState::PONDERING: return "the engine is pondering";
    case SearchState::ANALYSING: return "the engine is analysing";
    case SearchState::IDLE: break;
  }
  return "no search is running";
}

void RefuseLine(Engine& engine, const Command& row, const std::string& line) {
  switch (row.refusal) {
    case Refusal::BUSY:
      engine.out.WriteLine("telluser time command recieved while engine is busy");
      return;
    case Refusal::UNKNOWN: engine.out.WriteLine("Unknown command: " + line); return;
    case Refusal::STATE: ::Refuse(engine, line, StateReason(engine.controller.State())); return;
  }
}

}  // namespace

namespace {

// A line as the table sees it: trimmed, its row, and the text its handler
// takes.
struct ParsedLine {
  std::string line, rest;
  const Command* row;
};

ParsedLine Parse(Engine& engine, const std::string& text) {
  ParsedLine parsed{Trimmed(text), std::string(), nullptr};
  parsed.row = &RowOf(parsed.line, parsed.rest, engine.game.castleSetup.chess960);
  return parsed;
}

}  // namespace

Outcome OutcomeOf(Engine& engine, const std::string& text) {
  const ParsedLine parsed = Parse(engine, text);
  return Resolve(engine, *parsed.row, parsed.rest);
}

void DispatchLine(Engine& engine, const std::string& text) {
  const ParsedLine parsed = Parse(engine, text);
  const Command& row = *parsed.row;
  SearchController& controller = engine.controller;
  const Outcome outcome = Resolve(engine, row, parsed.rest);
  switch (outcome) {
    case Outcome::WAIT:
    case Outcome::BOUNDED:
      controller.AwaitEnd();
      DispatchLine(engine, parsed.line);
      return;
    case Outcome::END: controller.End(); break;
    case Outcome::RESTART: controller.EndSilently(true); break;
    case Outcome::REFUSE: RefuseLine(engine, row, parsed.line); return;
    case Outcome::NOW: break;
  }
  row.handler(engine, parsed.rest);
  if (outcome == Outcome::RESTART && controller.AnalyzeMode() && !controller.Searching())
    controller.Analyse();
}

bool RunPending(Engine& engine) {
  using Readiness = SearchController::Readiness;
  const SearchController::ReadinessOf readiness = [&engine](const SearchController::Line& line) {
    if (line.endOfInput) return Readiness::URGENT;
    const ParsedLine parsed = Parse(engine, line.text);
    if (parsed.row->urgent) return Readiness::URGENT;
    return Resolve(engine, *parsed.row, parsed.rest) == Outcome::WAIT ? Readiness::WAIT
                                                                      : Readiness::NOW;
  };
  bool any = false;
  SearchController::Line line;
  while (!engine.session.quit && engine.controller.TakeLine(line, readiness)) {
    any = true;
    // The end of the input: the GUI is gone or the script has ended.
    if (line.endOfInput)
      CmdQuit(engine, "");
    else
      DispatchLine(engine, line.text);
  }
  return any;
}
