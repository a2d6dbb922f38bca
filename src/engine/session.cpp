#include "engine/session.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/mode.h"
#include "core/consistency.h"
#include "core/fen.h"
#include "core/game_record.h"
#include "core/make_move.h"
#include "core/move_text.h"
#include "core/position.h"
#include "core/setup.h"
#include "core/snapshot.h"
#include "core/zobrist.h"
#include "engine/engine.h"
#include "eval/psq.h"
#include "movegen/attacks.h"
#include "movegen/hash_move.h"
#include "search/clock.h"
#include "search/listener.h"
#include "search/root.h"
#include "search/tables.h"
#include "search/worker.h"

namespace {

// Below this final score a search counts towards resigning; the engine
// resigns on the search after RESIGN_SEARCHES such searches in a row.
constexpr int RESIGN_SCORE = -850;
constexpr int RESIGN_SEARCHES = 3;

// After a game move the position is ply 0 again: the records and keys of
// the last game positions move down one slot to make room for the search.
void ShiftGameHistory(Position& pos) {
  std::memmove(&pos.stateStack[STATE_PLY_MIN], &pos.stateStack[STATE_PLY_MIN + 1],
               sizeof(BoardState) * (2 - STATE_PLY_MIN));
  pos.ply--;
}

void ShiftKeyHistory(Position& pos) {
  std::memmove(&pos.keyHistory[0], &pos.keyHistory[1], sizeof(uint64_t) * (KEY_HISTORY_PLY0 + 1));
}

// After the engine's own move: sets up the ponder search on the reply the
// line expects, when pondering is on and no stop has come meanwhile.
bool PonderAfterMove(Engine& engine, Worker& w, Position& pos);
// The ponder search, on the search thread, until it is stopped.
void Ponder(Engine& engine, Worker& w);

// The search's last lines: "resign" first when asked, then its move (played
// into the game outside UCI), or nothing after a silent stop. Every line is
// composed first and written only once the position is handed back (busy
// clear): a GUI answers the last line of a search at once, and its answer
// must not find the engine still busy.
void DeliverSearchResult(Engine& engine, Worker& w, Position& pos, bool resign) {
  std::vector<std::string> lines;
  if (resign) lines.push_back("resign");
  auto deliver = [&engine, &lines]() {
    ReleasePosition(engine);
    for (const std::string& line : lines) WriteLine(line);
    engine.session.resultWritten = true;
  };
  // Ended by new, force, result or quit: no move.
  if (engine.shared.control.silentStop) {
    deliver();
    return;
  }
  // No legal move: nothing to deliver. Under UCI the null move; elsewhere
  // a mate stands as the "resign" already composed, a stalemate is claimed.
  if (w.pvTable[0].length == 0 || w.rootCount == 0) {
    if (uci)
      lines.push_back("bestmove 0000");
    else if (!SideToMoveInCheck(pos))
      lines.push_back("1/2-1/2 {Stalemate}");
    deliver();
    return;
  }
  if (uci) {
    if (w.listener) lines.push_back(w.listener->BestMoveLine(w.pos, w.pvTable[0]));
    deliver();
    return;
  }
  const Move best = w.pvTable[0].moves[0];
  char bestText[MOVE_TEXT_SIZE];
  MoveToText(pos, best, pos.wtm, bestText);
  // The move comes from the root's legal list, so it can be played.
  PlayGameMove(engine, pos, best);
  lines.push_back(std::string("move ") + bestText);
  // The console's statistics describe this search: composed before the
  // next one can start and zero them.
  if (!xboard && w.listener) w.listener->AppendStatistics(w, w.nodes, lines);
  // Pondering keeps the game: the position is handed back once the ponder
  // search ends.
  if (!resign && PonderAfterMove(engine, w, pos)) {
    for (const std::string& line : lines) WriteLine(line);
    engine.session.resultWritten = true;
    Ponder(engine, w);
    ReleasePosition(engine);
    return;
  }
  deliver();
}

}  // namespace

void InitEngineTables() {
  InitAttackTables();
  InitHashKeys();
  InitEvalTables();
}

void NewGame(Engine& engine, Worker& w, Position& pos) {
  InitStartPosition(pos);
  ComputeEvalSums(pos);
  pos.hashKey = CalcHashKey(pos);
  engine.record.Clear();
  assert(PositionIsConsistent(pos));
  w.nodes = 0;
  engine.shared.control.silentStop = false;
  engine.shared.control.stop = false;
  engine.session.totalNodes = 0;
  engine.shared.time.tExact = false;
  engine.session.totalTime = 0.0;
  pos.gameMoves = 0;
  engine.session.resignCount = 0;
  engine.shared.time.tSpent = 0.0;
}

void StartNewGame(Engine& engine, Worker& w, Position& pos) {
  if (engine.shared.control.busy) WaitSearchThread(engine);
  engine.session.forceMode = false;
  engine.shared.control.ponderOn = false;
  if (!uci) PrintGameTotals(engine, w);
  NewGame(engine, w, pos);
}

bool SetupPosition(Engine& engine, Position& pos, const char* text) {
  // A GUI that sends a bad text keeps the game it had, not a half-read one.
  static PositionSnapshot before;
  SavePosition(pos, before);
  if (!ReadFen(pos, text)) {
    RestorePosition(pos, before);
    return false;
  }
  ComputeEvalSums(pos);
  pos.gameMoves = 0;
  engine.record.Clear();
  engine.shared.time.tSpent = 0.0;
  engine.shared.limits.timeRemains = engine.shared.limits.timeBase;
  pos.hashKey = CalcHashKey(pos);
  assert(PositionIsConsistent(pos));
  char line[64];
  std::snprintf(line, sizeof line, "( hash_key = %llx )",
                static_cast<unsigned long long>(pos.hashKey));
  WriteLine(line);
  return true;
}

namespace {

// A move played into a game position: ply 0 again afterwards, the sums
// checked against the board.
void AdvanceGame(Position& pos, Move move) {
  MakeMove(pos, move);
  FastEvalUpdate(pos, move);
  int16_t fastOpn = pos.valOpn, fastEnd = pos.valEnd;
  ShiftGameHistory(pos);
  ComputeEvalSums(pos);
  // The incremental sums must agree with the board; a difference means a
  // fault in the engine, which the GUI is told about.
  if (fastOpn != pos.valOpn || fastEnd != pos.valEnd) {
    WriteLine("telluser err02: wrong score. Fast: " + std::to_string(fastOpn) + "/" +
              std::to_string(fastEnd) + ", all: " + std::to_string(pos.valOpn) + "/" +
              std::to_string(pos.valEnd));
    WriteLine("resign");
  }
  ShiftKeyHistory(pos);
  pos.gameMoves++;
}

bool PonderAfterMove(Engine& engine, Worker& w, Position& pos) {
  if (!xboard || uci || !engine.session.ponderEnabled || engine.session.forceMode ||
      w.pvTable[0].length < 2)
    return false;
  // The expected reply must be a legal move of the game as it now stands.
  const Move reply = w.pvTable[0].moves[1];
  if (!HashMoveValid(pos, reply, pos.wtm)) return false;
  Position root = pos;
  const bool inCheck = SideToMoveInCheck(root);
  MakeMove(root, reply);
  if (!MoveIsLegal(root, reply, inCheck)) return false;
  std::lock_guard<std::mutex> lock(engine.session.control);
  // A new game, force, quit and the like came meanwhile.
  if (engine.shared.control.silentStop) return false;
  engine.session.clockBeforePonder = engine.shared.SaveClock();
  engine.shared.SetEndlessClock();
  engine.session.ponderMove = reply;
  w.pos = pos;
  AdvanceGame(w.pos, reply);
  w.searchMoves.clear();
  w.keepTable = false;
  engine.shared.control.stop = false;
  engine.shared.control.guiReleased = false;
  engine.shared.control.ponderOn = true;
  engine.shared.control.infinite = true;
  engine.session.pondering = true;
  return true;
}

void Ponder(Engine& engine, Worker& w) {
  // Silent: the GUI hears of the ponder search only through its result,
  // the engine's next move.
  SearchListener* listener = w.listener;
  w.listener = nullptr;
  MainSearch(w);
  StopHelpers(w);
  w.listener = listener;
  std::lock_guard<std::mutex> lock(engine.session.control);
  engine.shared.RestoreClock(engine.session.clockBeforePonder);
  engine.session.pondering = false;
}

}  // namespace

void PlayGameMove(Engine& engine, Position& pos, Move move) {
  // Kept for take-backs: the game as it stood before this move.
  engine.record.Record(pos);
  AdvanceGame(pos, move);
}

void StartSearchThread(Engine& engine, bool keepTable) {
  Worker& w = engine.MainWorker();
  Position& pos = engine.game;
  // At most one search thread: the last one has finished or is finishing.
  if (engine.session.searchThread.joinable()) engine.session.searchThread.join();
  TakeSearchMoves(w, engine.nextSearchMoves);
  engine.session.searchRootFen = FenString(pos);
  engine.session.searchLimited = engine.shared.SearchHasLimit();
  engine.shared.control.guiReleased = false;
  engine.shared.control.searchTimed = false;
  engine.shared.control.stop = false;
  engine.shared.control.silentStop = false;
  engine.shared.control.busy = true;
  // The search works on its own copy of the game.
  if (&w.pos != &pos) w.pos = pos;
  w.keepTable = keepTable;
  engine.session.resultWritten = false;
  engine.SetHelpers(searchThreads - 1);
  engine.session.searchThread =
      std::thread(SearchThreadMain, std::ref(engine), std::ref(w), std::ref(pos));
}

void SearchThreadMain(Engine& engine, Worker& w, Position& pos) {
  engine.session.positionReleased = false;
  const int16_t score = MainSearch(w);
  // The helpers end with the main search; its result is in.
  const bool stopped = engine.shared.control.stop;
  StopHelpers(w);
  // Lost searches in a row.
  if (score < RESIGN_SCORE)
    engine.session.resignCount++;
  else
    engine.session.resignCount = 0;
  // Give up when mated for certain, or when lost search after search. UCI
  // has no resignation: the GUI adjudicates. Mated with no move to try
  // resigns even when stopped at once, since there is no move to print
  // instead.
  const bool mated = w.rootCount == 0 && SideToMoveInCheck(pos);
  const bool resign = !uci && !engine.shared.control.infinite &&
                      ((!stopped && score < -MATE_THRESHOLD) || mated ||
                       (score < RESIGN_SCORE && engine.session.resignCount > RESIGN_SEARCHES));
  // The game's totals; an analysis is no part of the game.
  if (!engine.session.analyzing) {
    engine.session.totalTime += engine.shared.time.tSpent;
    engine.session.totalNodes += w.nodes;
  }
  DeliverSearchResult(engine, w, pos, resign);
}

void StopSearch(Engine& engine) {
  // A ponder search has no move to make.
  if (!engine.shared.control.busy || engine.session.pondering) return;
  engine.shared.control.stop = true;
  engine.shared.control.silentStop = false;
  engine.shared.control.guiReleased = true;
  if (engine.session.searchThread.joinable()) engine.session.searchThread.join();
}

void WaitSearchThread(Engine& engine) {
  {
    std::lock_guard<std::mutex> lock(engine.session.control);
    engine.shared.control.stop = true;
    engine.shared.control.silentStop = true;
  }
  if (engine.session.searchThread.joinable()) engine.session.searchThread.join();
}

void ReleasePosition(Engine& engine) {
  if (engine.session.positionReleased) return;
  engine.session.positionReleased = true;
  // Analysis and pondering belong to the go that asked for them: a search
  // started next by anything else (a move line, xboard's go) must not wait
  // for a stop that no GUI sends. Cleared before busy, so that the GUI's
  // next go, accepted once busy is clear, sets them afresh.
  engine.shared.control.infinite = false;
  engine.shared.control.ponderOn = false;
  engine.shared.control.busy = false;
}

namespace {

// The analysis's search: endless, on the game's position.
void StartAnalysisSearch(Engine& engine) {
  engine.shared.SetEndlessClock();
  engine.shared.control.infinite = true;
  StartSearchThread(engine);
}

}  // namespace

void StartAnalysis(Engine& engine) {
  if (engine.shared.control.busy || engine.session.searchThread.joinable())
    WaitSearchThread(engine);
  if (!engine.session.analyzing) engine.session.clockBeforeAnalysis = engine.shared.SaveClock();
  engine.session.analyzing = true;
  StartAnalysisSearch(engine);
}

void RestartAnalysis(Engine& engine) {
  if (!engine.session.analyzing) return;
  if (engine.shared.control.busy || engine.session.searchThread.joinable())
    WaitSearchThread(engine);
  StartAnalysisSearch(engine);
}

void EndAnalysis(Engine& engine) {
  if (!engine.session.analyzing) return;
  WaitSearchThread(engine);
  engine.session.analyzing = false;
  // The analysis used nobody's clock: the game's goes on as it was.
  engine.shared.RestoreClock(engine.session.clockBeforeAnalysis);
}

void EndPondering(Engine& engine) {
  if (engine.session.pondering) WaitSearchThread(engine);
}

bool SetOwnClock(Engine& engine, double micros) {
  std::lock_guard<std::mutex> lock(engine.session.control);
  if (!engine.session.pondering) return false;
  engine.session.clockBeforePonder.timeRemains = micros;
  engine.session.clockBeforePonder.timeReceived = true;
  return true;
}

void PrintGameTotals(Engine& engine, Worker& w) {
  if (w.listener) w.listener->OnGameTotals(engine.session.totalNodes, engine.session.totalTime);
}
