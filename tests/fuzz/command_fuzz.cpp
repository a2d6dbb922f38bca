// libFuzzer target: each input is a session of command lines, run in-process
// on an engine of its own, through the controller as the main loop runs
// them: each line is posted, then every line that can run now is run
// (RunLine), so set-ups, move lists, clock settings, perft, eval and short
// searches all see arbitrary text. Every line's cost is bounded first:
// searches are held to a few plies and a node count, perft to a small
// depth, the table to a few megabytes, a search to two threads.
//
// After each line the engine settles, as it would between a GUI's lines: a
// search that ends by itself is waited for and delivered, and the lines it
// held back then run; an endless one (analysis, pondering) is left once it
// has done its iterations and only waits for the GUI's word. A line that
// must wait for the search stays queued in the controller, as in the real
// loop, so one line never races another and a run is repeatable. At the end
// of the input the engine must end its search and be idle.
//
// Checked: every move the engine reports (bestmove and its ponder move,
// xboard's move) is legal in the position searched, a null move or a
// stalemate claim comes only without a legal move, the game is whole (its
// sums, ply 0) after every line, the state agrees with the modes the GUI
// set, no line takes longer than a generous watchdog allows, and nothing
// crashes. A fault stops the run with a trap, which libFuzzer reports
// together with the input.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/commands.h"
#include "app/main_loop.h"
#include "core/consistency.h"
#include "core/fen.h"
#include "core/make_move.h"
#include "core/position.h"
#include "engine/controller.h"
#include "engine/engine.h"
#include "engine/session.h"
#include "eval/psq.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "protocol/move_input.h"
#include "protocol/numbers.h"
#include "protocol/options.h"
#include "protocol/report.h"
#include "protocol/tokenize.h"
#include "search/clock.h"
#include "search/listener.h"
#include "search/shared.h"
#include "search/tt.h"
#include "search/worker.h"

namespace {

// What one line may cost.
constexpr int FUZZ_MAX_DEPTH = 3;
constexpr int FUZZ_MAX_NODES = 4000;
// Any search at all: a few plies are cheap in a real position, but a set-up
// with dozens of queens makes quiescence search millions of nodes at depth 2
// (seconds per search, a timeout with a dozen searches). A node count, not a
// clock, keeps a run repeatable.
constexpr int FUZZ_SEARCH_NODES = 20000;
constexpr int FUZZ_MAX_PERFT = 3;
constexpr int FUZZ_MAX_HASH_MEGABYTES = 4;
// Two threads reach the helpers' code; more only cost time.
constexpr int FUZZ_MAX_THREADS = 2;
// Searches and perft counts per input; the lines after the last are not run.
constexpr int FUZZ_COSTLY_LINES = 12;
// A line, with the searches and held-back lines it sets off, takes well
// under a second; this long means the engine hangs.
constexpr auto LINE_WATCHDOG = std::chrono::seconds(60);

// VORPEL_FUZZ_ECHO=1 shows each session on standard error, for reading a
// finding: "> " the lines posted, "< " what the engine printed.
bool echo = false;

// ---- The engine of one input.

class CheckedReport;

struct Session {
  Session();
  ~Session();
  // Everything the engine printed, in order; read only where no search
  // thread writes (the engine idle, or its search waiting for the GUI).
  std::vector<std::string> output;
  size_t read = 0;  // the lines looked at so far
  Engine engine;
  std::unique_ptr<CheckedReport> report;
  int costly = 0;
  std::string line = "(start)";  // the line being run, for a finding
};
Session* session = nullptr;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "\ncommand_fuzz: %s\n  after line: %s\n  game: %s\n", what.c_str(),
               session->line.c_str(), FenString(session->engine.game).c_str());
  __builtin_trap();
}

// ---- Moves.

int LegalMoveCount(Position pos) {
  const bool inCheck = SideToMoveInCheck(pos);
  MoveList list;
  const int count = GenerateMoves(pos, list);
  int legal = 0;
  for (int i = 0; i < count; i++) {
    MakeMove(pos, list[i]);
    if (MoveIsLegal(pos, list[i], inCheck)) legal++;
    UnmakeMove(pos, list[i]);
  }
  return legal;
}

// The engine's reports, checked against the position its search started
// from, as they are printed. Deliver calls OnResult on the main thread once
// the search has ended, so nothing else writes meanwhile.
class CheckedReport : public ProtocolReport {
 public:
  CheckedReport(Engine& engine, std::vector<std::string>& output)
      : ProtocolReport(engine.shared, engine.out), engine_(engine), output_(output) {}

  void OnResult(const SearchResult& result) override {
    const size_t from = output_.size();
    ProtocolReport::OnResult(result);
    Position root = result.worker.pos;
    std::string why;
    if (!PositionIsConsistent(root, &why)) Fail("the searched position is broken: " + why);
    if (root.ply != 0) Fail("the search left its root at ply " + std::to_string(root.ply));
    for (size_t i = from; i < output_.size(); i++) CheckLine(root, output_[i]);
  }

 private:
  void CheckLine(const Position& root, const std::string& line) {
    std::istringstream in(line);
    std::string word, move, ponderWord, ponder;
    in >> word >> move >> ponderWord >> ponder;
    if (line == "1/2-1/2 {Stalemate}" && LegalMoveCount(root) != 0)
      Fail("stalemate claimed with a legal move");
    if (word == "bestmove") {
      // The search does not play its move under UCI.
      if (engine_.game.hashKey != root.hashKey) Fail("the game changed under a UCI search");
      if (move == "0000") {
        if (LegalMoveCount(root) != 0) Fail("bestmove 0000 with a legal move: " + line);
        return;
      }
      Position after = root;
      const Move best = FindLegalMove(after, move.c_str());
      if (best == MOVE_NONE) Fail("illegal move reported: " + line);
      if (ponderWord.empty()) return;
      MakeMove(after, best);
      if (ponderWord != "ponder" || FindLegalMove(after, ponder.c_str()) == MOVE_NONE)
        Fail("illegal ponder move reported: " + line);
    }
    if (word == "move") {
      Position after = root;
      const Move best = FindLegalMove(after, move.c_str());
      if (best == MOVE_NONE) Fail("illegal move reported: " + line);
      // Outside UCI the move is played into the game before it is told.
      MakeMove(after, best);
      if (engine_.game.hashKey != after.hashKey) Fail("the game is not the reported move's");
    }
  }

  Engine& engine_;
  std::vector<std::string>& output_;
};

Session::Session() {
  engine.out.Capture(&output);
  report = std::make_unique<CheckedReport>(engine, output);
  engine.SetListener(report.get());
  NewGame(engine, engine.MainWorker(), engine.game);
  ResizeHash(engine.shared, MIN_HASH_MEGABYTES);
}

Session::~Session() {
  // The search thread ends before the listener it reports to.
  engine.controller.Shutdown();
  engine.SetListener(nullptr);
  engine.out.Capture(nullptr);
}

// ---- The watchdog: a line that does not come back in time traps.

class Watchdog {
 public:
  void Start() {
    std::thread([this] { Run(); }).detach();
  }
  void Arm(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    line_ = line;
    deadline_ = std::chrono::steady_clock::now() + LINE_WATCHDOG;
    armed_ = true;
  }
  void Disarm() {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
  }

 private:
  [[noreturn]] void Run() {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      std::lock_guard<std::mutex> lock(mutex_);
      if (!armed_ || std::chrono::steady_clock::now() < deadline_) continue;
      std::fprintf(stderr, "\ncommand_fuzz: the engine hangs: no answer in %lld s\n  line: %s\n",
                   static_cast<long long>(LINE_WATCHDOG.count()), line_.c_str());
      __builtin_trap();
    }
  }

  std::mutex mutex_;
  std::string line_;
  std::chrono::steady_clock::time_point deadline_;
  bool armed_ = false;
};
// Never destroyed: its thread runs until the process ends.
Watchdog& watchdog = *new Watchdog;

// ---- Bounding a line's cost. The bounds are written into the line as it
// is posted: a line that waits runs later, after lines that may have
// changed the limits, so a bound may not depend on the state at posting.

std::string Trimmed(const std::string& text) {
  const size_t end = text.find_last_not_of(" \t\r");
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string rest = text, word, tail;
  for (;;) {
    Tokenize(rest, word, tail);
    if (word.empty()) return words;
    words.push_back(word);
    rest = tail;
  }
}

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

// A go's words are read in order, each clock, movetime, depth or nodes word
// replacing what the earlier ones set, up to infinite (after which only
// searchmoves is read): depth and node values are held down, and a node cap
// goes last among the words read, unless a held-down nodes is last already.
// Every go then ends by itself or, endless, waits after a few thousand
// nodes. xboard's go reads no words.
std::string BoundGo(const std::string& rest) {
  std::vector<std::string> words = Words(rest);
  size_t endless = words.size();  // where "infinite" ends the words read
  std::string lastLimit;
  for (size_t i = 0; i < words.size(); i++) {
    const std::string word = words[i];  // a copy: words may grow below
    if (word == "infinite") {
      endless = i;
      break;
    }
    if (word == "searchmoves") {
      while (i + 1 < words.size() && LooksLikeMove(words[i + 1])) i++;
      continue;
    }
    const bool takesValue = word == "wtime" || word == "btime" || word == "winc" ||
                            word == "binc" || word == "movestogo" || word == "movetime" ||
                            word == "depth" || word == "nodes";
    if (!takesValue) continue;
    // A word without its value reads an empty one, as "0" reads.
    if (i + 1 == words.size()) words.push_back("0");
    std::string& value = words[++i];
    const int n = ReadInt(value);
    if (word == "depth" && n > FUZZ_MAX_DEPTH) value = std::to_string(FUZZ_MAX_DEPTH);
    if (word == "nodes" && (n == 0 || n > FUZZ_MAX_NODES)) value = std::to_string(FUZZ_MAX_NODES);
    if (word != "winc" && word != "binc" && word != "movestogo") lastLimit = word;
  }
  if (lastLimit != "nodes") {
    words.insert(words.begin() + static_cast<long>(endless),
                 {"nodes", std::to_string(FUZZ_SEARCH_NODES)});
  }
  return "go " + Joined(words);
}

// The option a setoption or xboard option line sets, held to max: the
// line rewritten, or the line itself.
std::string BoundOption(const std::string& line, const UciOption* option, const std::string& value,
                        bool uci) {
  if (option == nullptr) return line;
  int max = 0;
  if (IsHashOption(option)) max = FUZZ_MAX_HASH_MEGABYTES;
  if (std::string(option->name) == "Threads") max = FUZZ_MAX_THREADS;
  if (max == 0 || ReadInt(value) <= max) return line;
  const std::string name = option->name;
  return uci ? "setoption name " + name + " value " + std::to_string(max)
             : "option " + name + "=" + std::to_string(max);
}

// The lines to post in place of raw; none to skip it.
std::vector<std::string> BoundLine(Engine& engine, const std::string& raw) {
  const std::string line = Trimmed(raw);
  std::string word, rest;
  Tokenize(line, word, rest);
  if (word == "bench") return {};  // seconds of searching
  if (word == "perft" && ReadInt(rest) > FUZZ_MAX_PERFT)
    return {"perft " + std::to_string(FUZZ_MAX_PERFT)};
  if (word == "sd" && ReadInt(rest) > FUZZ_MAX_DEPTH)
    return {"sd " + std::to_string(FUZZ_MAX_DEPTH)};
  if (word == "sn") {
    const int n = ReadInt(rest);
    if (n == 0 || n > FUZZ_SEARCH_NODES) return {"sn " + std::to_string(FUZZ_SEARCH_NODES)};
  }
  if (word == "memory" || word == "cores") {
    std::string count, tail;
    Tokenize(rest, count, tail);
    const int max = word == "memory" ? FUZZ_MAX_HASH_MEGABYTES : FUZZ_MAX_THREADS;
    if (ReadInt(count) > max) return {word + " " + std::to_string(max)};
  }
  std::string value;
  if (word == "setoption") return {BoundOption(line, ReadSetoption(rest, value), value, true)};
  if (word == "option") return {BoundOption(line, ReadXboardOption(rest, value), value, false)};
  if (word == "go") return {BoundGo(rest)};
  // A clock setting lifts the node and depth limits. Done now, the limits
  // are held down again after the line (BoundLimits); held back behind a
  // search, it may run just before a line that starts one, so a node limit
  // follows it.
  if ((word == "level" || word == "st") && OutcomeOf(engine, line) == Outcome::WAIT)
    return {line, "sn " + std::to_string(FUZZ_SEARCH_NODES)};
  return {line};
}

// Between lines the limits of the searches to come stay small.
void BoundLimits(Engine& engine) {
  SearchLimits& limits = engine.limits;
  if (limits.maxSearchDepth > FUZZ_MAX_DEPTH) limits.maxSearchDepth = FUZZ_MAX_DEPTH;
  if (limits.maxNodes == 0 || limits.maxNodes > FUZZ_SEARCH_NODES)
    limits.maxNodes = FUZZ_SEARCH_NODES;
}

// ---- Checks between lines.

// The lines printed since the last look; only where no search thread
// writes.
void ReadOutput() {
  std::vector<std::string>& output = session->output;
  for (; session->read < output.size(); session->read++) {
    const std::string& line = output[session->read];
    if (echo) std::fprintf(stderr, "< %s\n", line.c_str());
    // err02: a game move left the incremental sums apart from the board's.
    if (line.rfind("telluser err", 0) == 0) Fail("the engine reports a fault: " + line);
  }
}

void CheckGame() {
  Position& pos = session->engine.game;
  std::string why;
  if (!PositionIsConsistent(pos, &why)) Fail("inconsistent position: " + why);
  if (pos.ply != 0) Fail("game position not at ply 0: ply " + std::to_string(pos.ply));
  const int16_t opn = pos.valOpn, end = pos.valEnd;
  ComputeEvalSums(pos);
  if (opn != pos.valOpn || end != pos.valEnd)
    Fail("eval sums " + std::to_string(opn) + "/" + std::to_string(end) + ", recomputed " +
         std::to_string(pos.valOpn) + "/" + std::to_string(pos.valEnd));
}

// The state agrees with the modes the GUI set: xboard's pondering only
// after hard and outside force mode, its analysis mode only with its
// analysis running.
void CheckState() {
  Engine& engine = session->engine;
  const SearchController& controller = engine.controller;
  const SearchState state = controller.State();
  if (controller.AnalyzeMode() && state != SearchState::ANALYSING)
    Fail("analysis mode without its analysis");
  if (state == SearchState::ANALYSING && !controller.SearchUnderUci() && !controller.AnalyzeMode())
    Fail("an xboard analysis outside analysis mode");
  if (state == SearchState::PONDERING && !controller.SearchUnderUci() &&
      (!engine.session.ponderEnabled || engine.session.forceMode))
    Fail("pondering after easy or in force mode");
}

// ---- Settling.

void PauseBriefly() { std::this_thread::sleep_for(std::chrono::microseconds(100)); }

// Runs what can run, waits for every search that ends by itself (the
// lines it held back then run), and leaves an endless search once it only
// waits for the GUI's word.
void Settle() {
  Engine& engine = session->engine;
  SearchController& controller = engine.controller;
  for (;;) {
    RunPending(engine);
    if (engine.session.quit || !controller.Searching()) return;
    if (controller.SearchEndsByItself()) {
      session->costly++;
      controller.AwaitEnd();
      continue;
    }
    const SearchState state = controller.State();
    if (state == SearchState::THINKING) Fail("a search that never ends by itself");
    if (!engine.shared.control.Waiting()) session->costly++;
    while (!engine.shared.control.Waiting()) {
      PauseBriefly();
      // An endless search that ended by itself would be delivered here.
      RunPending(engine);
      if (controller.State() != state) Fail("an endless search ended without the GUI's word");
    }
    return;
  }
}

void AfterLine() {
  ReadOutput();
  CheckGame();
  CheckState();
  BoundLimits(session->engine);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The start-up tables, once, as main builds them.
  InitEngineTables();
  const char* echoSetting = std::getenv("VORPEL_FUZZ_ECHO");
  echo = echoSetting != nullptr && std::string(echoSetting) == "1";
  watchdog.Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto owner = std::make_unique<Session>();
  session = owner.get();
  Engine& engine = session->engine;
  BoundLimits(engine);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string raw;
  while (!engine.session.quit && session->costly < FUZZ_COSTLY_LINES && std::getline(in, raw)) {
    for (const std::string& line : BoundLine(engine, raw)) {
      session->line = line;
      watchdog.Arm(line);
      if (echo) std::fprintf(stderr, "> %s\n", line.c_str());
      std::string word, rest;
      Tokenize(line, word, rest);
      if (word == "perft") session->costly++;
      RunLine(engine, line);
      Settle();
      AfterLine();
    }
  }
  // The end of the input, as the main loop meets it: the search ends, and
  // so does the program.
  session->line = "(end of input)";
  watchdog.Arm(session->line);
  engine.controller.PostEndOfInput();
  RunPending(engine);
  if (engine.controller.Searching()) Fail("still searching after the end of the input");
  if (!engine.session.quit) Fail("the end of the input did not end the session");
  ReadOutput();
  CheckGame();
  owner.reset();
  session = nullptr;
  watchdog.Disarm();
  return 0;
}
