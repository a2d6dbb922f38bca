// libFuzzer target: each input is a session of command lines, run in-process
// through the main loop's own step (RunLine), so set-ups, move lists, clock
// settings, perft, eval and short searches all see arbitrary text. Every
// line's cost is bounded first: searches are held to a few plies and a node
// count, perft to a small depth, the table to a few megabytes. A search is waited for before
// the next line; an endless one (analysis, pondering) is given the lines
// that follow once it has done its iterations and only waits for the GUI,
// so one line never races another and a run is repeatable. After every
// search and every line outside one, the position must be whole, the engine
// idle, and any move it reported legal; a fault stops the run with a trap,
// which libFuzzer reports together with the input.
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/main_loop.h"
#include "core/consistency.h"
#include "core/fen.h"
#include "core/position.h"
#include "core/snapshot.h"
#include "engine/engine.h"
#include "engine/session.h"
#include "eval/psq.h"
#include "movegen/attacks.h"
#include "protocol/move_input.h"
#include "protocol/numbers.h"
#include "protocol/report.h"
#include "protocol/tokenize.h"
#include "protocol/uci.h"
#include "protocol/xboard.h"
#include "search/clock.h"
#include "search/root.h"
#include "search/tt.h"
#include "search/worker.h"

namespace {

// The engine the inputs drive, reporting as the program does.
Engine engine;
ProtocolReport report(engine.shared);
Position& pos = engine.game;
Worker& w = engine.MainWorker();
const bool reportInstalled = (w.listener = &report, true);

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
// Searches and perft counts per input; the lines after the last are not run.
constexpr int FUZZ_COSTLY_LINES = 12;

[[noreturn]] void Fail(const std::string& what, const std::string& line) {
  std::fprintf(stderr, "\ncommand_fuzz: %s\n  after line: %s\n  position: %s\n", what.c_str(),
               line.c_str(), FenString(pos).c_str());
  __builtin_trap();
}

// ---- The engine's output, read instead of printed.

// Lines that need a look once the line that caused them is done.
struct Output {
  std::string pending;     // an unfinished line
  std::string bestMove;    // the last "bestmove ..." line
  std::string fault;       // a line in which the engine reports its own fault
  bool stalemate = false;  // "1/2-1/2 {Stalemate}" was claimed
};
Output output;

// VORPEL_FUZZ_ECHO=1 shows each session on standard error, for reading a
// finding: "> " the lines run, "< " what the engine printed.
bool echo = false;

void ReadOutputLine(const std::string& line) {
  if (echo) std::fprintf(stderr, "< %s\n", line.c_str());
  if (line.rfind("bestmove", 0) == 0) output.bestMove = line;
  // err01: its own move failed to play; err02: incremental sums drifted.
  if (line.rfind("tellusererror", 0) == 0 || line.rfind("telluser err", 0) == 0)
    output.fault = line;
  if (line == "1/2-1/2 {Stalemate}") output.stalemate = true;
}

// Called by both threads, always under the console's lock.
ssize_t WriteOutput(void*, const char* data, size_t size) {
  for (size_t i = 0; i < size; i++) {
    if (data[i] != '\n') {
      output.pending += data[i];
      continue;
    }
    ReadOutputLine(output.pending);
    output.pending.clear();
  }
  return static_cast<ssize_t>(size);
}

void CaptureOutput() {
  cookie_io_functions_t io{};
  io.write = WriteOutput;
  FILE* captured = fopencookie(nullptr, "w", io);
  if (captured == nullptr) std::abort();
  stdout = captured;
}

// ---- Bounding a line's cost.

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

bool SearchIsBounded() {
  return engine.shared.limits.maxSearchDepth <= FUZZ_MAX_DEPTH ||
         (engine.shared.limits.maxNodes != 0 && engine.shared.limits.maxNodes <= FUZZ_MAX_NODES);
}

// A UCI go names its own limits, and clock words lift the depth limit: depth
// and node values are held down, and a go that is still unbounded gets a
// depth ahead of any infinite (after which nothing is read); every go gets
// the node cap of any search.
std::string BoundUciGo(const std::string& rest) {
  std::vector<std::string> words = Words(rest);
  size_t endless = std::string::npos;  // where "infinite" ends the words read
  for (size_t i = 0; i < words.size(); i++) {
    const std::string word = words[i];  // a copy: words may grow below
    if (word == "infinite") {
      endless = i;
      break;
    }
    if (word == "ponder") continue;
    bool takesValue = word == "wtime" || word == "btime" || word == "winc" || word == "binc" ||
                      word == "movestogo" || word == "movetime" || word == "depth" ||
                      word == "nodes";
    if (!takesValue) continue;
    // A word without its value reads an empty one, as "0" reads.
    if (i + 1 == words.size()) words.push_back("0");
    std::string& value = words[++i];
    if (word == "depth" && ReadInt(value) > FUZZ_MAX_DEPTH) value = std::to_string(FUZZ_MAX_DEPTH);
    int n = ReadInt(value);
    if (word == "nodes" && (n == 0 || n > FUZZ_MAX_NODES)) value = std::to_string(FUZZ_MAX_NODES);
  }
  // Reading the words twice leaves the settings as reading them once does.
  ReadUciGo(engine, pos, " " + Joined(words));
  if (endless == std::string::npos) endless = words.size();
  const auto insert = [&](const char* word, int value) {
    words.insert(words.begin() + static_cast<long>(endless), {word, std::to_string(value)});
    endless += 2;
    ReadUciGo(engine, pos, " " + Joined(words));
  };
  if (!SearchIsBounded()) insert("depth", FUZZ_MAX_DEPTH);
  if (!SearchIsBounded()) {
    words.clear();
    endless = 0;
    insert("depth", FUZZ_MAX_DEPTH);
  }
  // Clock, depth and movetime words clear the node limit, so the cap goes
  // last among the words read.
  if (engine.shared.limits.maxNodes == 0 || engine.shared.limits.maxNodes > FUZZ_SEARCH_NODES)
    insert("nodes", FUZZ_SEARCH_NODES);
  return "go " + Joined(words);
}

// The line to run in place of raw; false to skip it.
bool BoundLine(const std::string& raw, std::string& line) {
  std::string word, rest;
  Tokenize(raw, word, rest);
  line = raw;
  if (word == "bench") return false;  // seconds of searching
  if (word == "perft" && ReadInt(rest) > FUZZ_MAX_PERFT)
    line = "perft " + std::to_string(FUZZ_MAX_PERFT);
  if (word == "memory") {
    std::string megabytes, tail;
    Tokenize(rest, megabytes, tail);
    if (ReadInt(megabytes) > FUZZ_MAX_HASH_MEGABYTES)
      line = "memory " + std::to_string(FUZZ_MAX_HASH_MEGABYTES);
  }
  if (word == "setoption") {
    std::vector<std::string> words = Words(rest);
    if (words.size() >= 4 && words[0] == "name" && (words[1] == "Hash" || words[1] == "hash") &&
        words[2] == "value" && ReadInt(words[3]) > FUZZ_MAX_HASH_MEGABYTES)
      line = "setoption name Hash value " + std::to_string(FUZZ_MAX_HASH_MEGABYTES);
  }
  if (word == "go" && engine.shared.settings.uci && !engine.shared.control.busy)
    line = BoundUciGo(rest);
  return true;
}

// Between lines the limits a later search would use stay small.
void BoundLimits() {
  if (engine.shared.limits.maxSearchDepth > FUZZ_MAX_DEPTH)
    engine.shared.limits.maxSearchDepth = FUZZ_MAX_DEPTH;
  if (engine.shared.limits.maxNodes == 0 || engine.shared.limits.maxNodes > FUZZ_SEARCH_NODES)
    engine.shared.limits.maxNodes = FUZZ_SEARCH_NODES;
}

// ---- Checks.

bool HasLegalMove() {
  int king = KingSquareOf(pos, pos.wtm);
  bool inCheck = king != NO_KING_SQUARE && Attacked(pos, king, 1 - pos.wtm);
  // A worker of its own, on limits and flags of its own: the engine's may
  // still be handing its search back.
  static SearchShared* const probeShared = new SearchShared;
  static Worker* const probe = new Worker(*probeShared);
  probe->pos = pos;
  probe->rootCount = 0;
  PrepareRootMoves(*probe, inCheck);
  return probe->rootCount != 0;
}

// "bestmove X [ponder Y]": X must be legal here (the search does not play
// it under UCI), Y legal after X; 0000 only without a legal move.
void CheckBestMove(const std::string& report, const std::string& line) {
  std::istringstream in(report);
  std::string word, best, ponderWord, ponder;
  in >> word >> best >> ponderWord >> ponder;
  if (best == "0000") {
    if (HasLegalMove()) Fail("bestmove 0000 with a legal move: " + report, line);
    return;
  }
  PositionSnapshot before;
  SavePosition(pos, before);
  const int16_t opn = pos.valOpn, end = pos.valEnd;
  bool bestLegal = ParseMoveText(engine, pos, best.c_str());
  bool ponderLegal = ponderWord.empty() || (bestLegal && ponderWord == "ponder" &&
                                            ParseMoveText(engine, pos, ponder.c_str()));
  RestorePosition(pos, before);
  pos.valOpn = opn;
  pos.valEnd = end;
  if (!bestLegal || !ponderLegal) Fail("illegal move reported: " + report, line);
}

void CheckOutput(const std::string& line) {
  if (output.stalemate && HasLegalMove()) Fail("stalemate claimed with a legal move", line);
  // Playing the reported moves may itself report a fault: checked after.
  if (!output.bestMove.empty()) CheckBestMove(output.bestMove, line);
  if (!output.fault.empty()) Fail("the engine reports a fault: " + output.fault, line);
  output.bestMove.clear();
  output.stalemate = false;
}

void CheckPosition(const std::string& line) {
  std::string why;
  if (!PositionIsConsistent(pos, &why)) Fail("inconsistent position: " + why, line);
  if (pos.ply != 0) Fail("game position not at ply 0: ply " + std::to_string(pos.ply), line);
  const int16_t opn = pos.valOpn, end = pos.valEnd;
  ComputeEvalSums(pos);
  if (opn != pos.valOpn || end != pos.valEnd)
    Fail("eval sums " + std::to_string(opn) + "/" + std::to_string(end) + ", recomputed " +
             std::to_string(pos.valOpn) + "/" + std::to_string(pos.valEnd),
         line);
}

// ---- Searches.

// Set by the search thread's first sleep: an endless search has done its
// iterations and waits for the GUI's word (stop or ponderhit) in short
// sleeps, polling flags only.
std::atomic<bool> searchSleeping{false};
std::thread::id mainThread;  // libFuzzer's, which runs the lines

// The condition of that wait.
bool SearchWaits() {
  return engine.shared.control.busy &&
         (engine.shared.control.infinite || engine.shared.control.ponderOn) &&
         !engine.shared.control.guiReleased && !engine.shared.control.silentStop;
}

// After a line: the search it started, or the one it left running, goes on
// until it ends or only waits (its iterations done), as it would between a
// GUI's lines. The engine's own search may go on into pondering. Only a
// UCI go (mayWait), an analysis and pondering may leave a search waiting
// for a stop; so may a line sent to a search that already waits.
void Settle(const std::string& line, bool mayWait);

// Joins a search that has ended or is ending, then checks what it left.
void FinishSearch(const std::string& line) {
  if (engine.session.searchThread.joinable()) engine.session.searchThread.join();
  if (engine.shared.control.busy) Fail("still busy after the search ended", line);
  CheckOutput(line);
  CheckPosition(line);
  BoundLimits();
}

// ---- One input.

void ResetEngine() {
  // The start-up tables, once, as main builds them.
  static const bool tablesBuilt = (InitEngineTables(), true);
  (void)tablesBuilt;
  engine.session.quit = false;
  engine.shared.settings.uci = false;
  engine.shared.settings.xboard = false;
  engine.session.forceMode = false;
  engine.session.analyzing = false;
  engine.session.ponderEnabled = false;
  engine.shared.control.infinite = false;
  engine.shared.control.ponderOn = false;
  engine.shared.control.stop = false;
  engine.shared.control.silentStop = false;
  (void)reportInstalled;
  NewGame(engine, w, pos);
  engine.shared.SetClockDefaults();
  ResizeHash(engine.shared, MIN_HASH_MEGABYTES);
  BoundLimits();
  output = Output{};
}

}  // namespace

// The engine sleeps only in that wait, on the search thread; besides it only
// libFuzzer's memory watch sleeps, for whole seconds. The sleep itself is
// passed on to the kernel unchanged.
extern "C" int nanosleep(const timespec* duration, timespec* left) {
  if (duration->tv_sec == 0 && std::this_thread::get_id() != mainThread) searchSleeping = true;
  return static_cast<int>(syscall(SYS_nanosleep, duration, left));
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mainThread = std::this_thread::get_id();
  CaptureOutput();
  const char* echoSetting = std::getenv("VORPEL_FUZZ_ECHO");
  echo = echoSetting != nullptr && std::string(echoSetting) == "1";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetEngine();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string raw, line;
  int costly = 0;
  while (!engine.session.quit && costly < FUZZ_COSTLY_LINES && std::getline(in, raw)) {
    if (!BoundLine(raw, line)) continue;
    std::string word, rest;
    Tokenize(line, word, rest);
    if (word == "perft") costly++;
    if (echo) std::fprintf(stderr, "> %s\n", line.c_str());
    if (engine.shared.control.busy) {
      // A line while an endless search waits: whatever it is, the search
      // either goes on waiting, is on its way out, or has given way to
      // another.
      searchSleeping = false;
      RunLine(engine, line);
      Settle(line, true);
      continue;
    }
    // Only a UCI go asks for an endless search (infinite, ponder): any other
    // start of a search that waits for a stop would leave the GUI waiting.
    const bool uciGo = word == "go" && engine.shared.settings.uci;
    searchSleeping = false;
    RunLine(engine, line);
    if (!engine.session.searchThread.joinable()) {
      FinishSearch(line);
      continue;
    }
    costly++;
    Settle(line, uciGo);
  }
  // The end of the input, as the main loop meets it: an endless search is
  // stopped and reports.
  EndOfInput(engine);
  FinishSearch("(end of input)");
  return 0;
}

namespace {

void Settle(const std::string& line, bool mayWait) {
  while (engine.session.searchThread.joinable() && engine.shared.control.busy && !SearchWaits())
    std::this_thread::yield();
  if (!SearchWaits()) {
    FinishSearch(line);
    return;
  }
  if (!mayWait && !engine.session.analyzing && !engine.session.pondering)
    Fail("endless search nobody asked for", line);
  while (!searchSleeping) std::this_thread::yield();
}

}  // namespace
