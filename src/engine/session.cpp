#include "engine/session.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/console.h"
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
// One search on the search thread and its result; true when a ponder
// search is to follow on the same thread.
bool SearchOnce(Engine& engine, Worker& w, Position& pos);

// The search's last lines: "resign" first when asked, then its move (played
// into the game outside UCI), or nothing after a silent stop. Every line is
// composed first and written only once the position is handed back (busy
// clear): a GUI answers the last line of a search at once, and its answer
// must not find the engine still busy.
// Returns true when a ponder search is to run next on this thread.
bool DeliverSearchResult(Engine& engine, Worker& w, Position& pos, bool resign) {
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
    return false;
  }
  // No legal move: nothing to deliver. Under UCI the null move; elsewhere
  // a mate stands as the "resign" already composed, a stalemate is claimed.
  const bool uci = engine.shared.settings.uci;
  if (w.pvTable[0].length == 0 || w.rootCount == 0) {
    if (uci)
      lines.push_back("bestmove 0000");
    else if (!SideToMoveInCheck(pos))
      lines.push_back("1/2-1/2 {Stalemate}");
    deliver();
    return false;
  }
  if (uci) {
    if (w.listener) lines.push_back(w.listener->BestMoveLine(w.pos, w.pvTable[0]));
    deliver();
    return false;
  }
  const Move best = w.pvTable[0].moves[0];
  char bestText[MOVE_TEXT_SIZE];
  MoveToText(pos, best, pos.wtm, bestText);
  // The move comes from the root's legal list, so it can be played.
  PlayGameMove(engine, pos, best);
  lines.push_back(std::string("move ") + bestText);
  // The console's statistics describe this search: composed before the
  // next one can start and zero them.
  if (!engine.shared.settings.xboard && w.listener) w.listener->AppendStatistics(w, w.nodes, lines);
  // Pondering keeps the game: the position is handed back once the ponder
  // search ends without a hit, or as the engine's own search after one.
  if (!resign && PonderAfterMove(engine, w, pos)) {
    for (const std::string& line : lines) WriteLine(line);
    engine.session.resultWritten = true;
    return true;
  }
  deliver();
  return false;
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
  if (!engine.shared.settings.uci) PrintGameTotals(engine, w);
  NewGame(engine, w, pos);
}

bool SetupPosition(Engine& engine, Position& pos, const char* text) {
  // A GUI that sends a bad text keeps the game it had, not a half-read one.
  PositionSnapshot before;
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
  if (!engine.shared.settings.xboard || engine.shared.settings.uci ||
      !engine.session.ponderEnabled || engine.session.forceMode || w.pvTable[0].length < 2)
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
  // The ponder search runs on the engine's own clock, as its next search
  // would: a hit makes it that search. Without a hit the clock is put back.
  engine.session.clockBeforePonder = engine.shared.SaveClock();
  engine.session.ponderMove = reply;
  w.pos = pos;
  AdvanceGame(w.pos, reply);
  w.searchMoves.clear();
  engine.shared.control.stop = false;
  engine.shared.control.guiReleased = false;
  engine.shared.control.ponderOn = true;
  engine.session.pondering = true;
  return true;
}

}  // namespace

void PlayGameMove(Engine& engine, Position& pos, Move move) {
  // Kept for take-backs: the game as it stood before this move.
  engine.record.Record(pos);
  AdvanceGame(pos, move);
}

void StartSearchThread(Engine& engine) {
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
  engine.session.resultWritten = false;
  engine.SetHelpers(engine.shared.settings.searchThreads - 1);
  engine.session.searchThread =
      std::thread(SearchThreadMain, std::ref(engine), std::ref(w), std::ref(pos));
}

void SearchThreadMain(Engine& engine, Worker& w, Position& pos) {
  engine.session.positionReleased = false;
  // The engine's own search, then, while it ponders after each of its
  // moves, the ponder search that a hit turns into the next one.
  while (SearchOnce(engine, w, pos)) {
  }
}

namespace {

bool SearchOnce(Engine& engine, Worker& w, Position& pos) {
  const int16_t score = MainSearch(w);
  // The helpers end with the main search; its result is in.
  const bool stopped = engine.shared.control.stop;
  StopHelpers(w);
  // A ponder search that no hit made the engine's own ends in silence, on
  // the clock it found.
  {
    std::lock_guard<std::mutex> lock(engine.session.control);
    if (engine.session.pondering) {
      engine.shared.RestoreClock(engine.session.clockBeforePonder);
      engine.session.pondering = false;
      ReleasePosition(engine);
      return false;
    }
    // After a hit the engine's clock ran only from the GUI's move on; the
    // clock the GUI reported meanwhile is the one that then ran.
    if (engine.session.ponderHit) {
      engine.session.ponderHit = false;
      TimeManager& time = engine.shared.time;
      time.tSpent = std::max(0.0, time.tSpent - engine.session.ponderHitAt);
      if (engine.session.clockBeforePonder.timeReceived) {
        engine.shared.limits.timeRemains = engine.session.clockBeforePonder.timeRemains;
        engine.shared.limits.timeReceived = false;
      }
    }
  }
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
  const bool resign = !engine.shared.settings.uci && !engine.shared.control.infinite &&
                      ((!stopped && score < -MATE_THRESHOLD) || mated ||
                       (score < RESIGN_SCORE && engine.session.resignCount > RESIGN_SEARCHES));
  // The game's totals; an analysis is no part of the game.
  if (!engine.session.analyzing) {
    engine.session.totalTime += engine.shared.time.tSpent;
    engine.session.totalNodes += w.nodes;
  }
  return DeliverSearchResult(engine, w, pos, resign);
}

}  // namespace

bool PonderHit(Engine& engine, Move move) {
  std::lock_guard<std::mutex> lock(engine.session.control);
  if (!engine.session.pondering || engine.shared.control.silentStop ||
      !SameMove(move, engine.session.ponderMove))
    return false;
  // The search goes on as the engine's own, as UCI's ponderhit makes it;
  // the GUI's move is the game's, and the search's result the next line.
  PlayGameMove(engine, engine.game, move);
  engine.session.pondering = false;
  engine.session.resultWritten = false;
  engine.session.ponderHit = true;
  engine.session.ponderHitAt = engine.shared.time.searchTimer.MicrosSinceStart();
  engine.shared.time.OnPonderhit();
  engine.shared.control.guiReleased = true;
  return true;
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

void EndSearchThread(Engine& engine) {
  if (engine.shared.control.busy || engine.session.searchThread.joinable())
    WaitSearchThread(engine);
}

bool SearchIsEndless(const Engine& engine) {
  const SearchControl& control = engine.shared.control;
  return control.busy && (control.infinite || control.ponderOn || !engine.session.searchLimited);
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
  EndSearchThread(engine);
  if (!engine.session.analyzing) engine.session.clockBeforeAnalysis = engine.shared.SaveClock();
  engine.session.analyzing = true;
  StartAnalysisSearch(engine);
}

void RestartAnalysis(Engine& engine) {
  if (!engine.session.analyzing) return;
  EndSearchThread(engine);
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
