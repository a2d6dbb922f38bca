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
#include "search/clock.h"
#include "search/listener.h"
#include "search/root.h"
#include "search/tables.h"
#include "search/worker.h"

GameSession session;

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

// The search's last lines: "resign" first when asked, then its move (played
// into the game outside UCI), or nothing after a silent stop. Every line is
// composed first and written only once the position is handed back (busy
// clear): a GUI answers the last line of a search at once, and its answer
// must not find the engine still busy.
void DeliverSearchResult(Worker& w, Position& pos, bool resign) {
  std::vector<std::string> lines;
  if (resign) lines.push_back("resign");
  auto deliver = [&lines]() {
    ReleasePosition();
    for (const std::string& line : lines) WriteLine(line);
  };
  // Ended by new, force, result or quit: no move.
  if (silentStop) {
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
  PlayGameMove(pos, best);
  lines.push_back(std::string("move ") + bestText);
  // The console's statistics describe this search: composed before the
  // next one can start and zero them.
  if (!xboard && w.listener) w.listener->AppendStatistics(w, w.nodes, lines);
  deliver();
}

}  // namespace

void InitEngineTables() {
  InitAttackTables();
  InitHashKeys();
  InitEvalTables();
}

void NewGame(Worker& w, Position& pos) {
  InitStartPosition(pos);
  ComputeEvalSums(pos);
  pos.hashKey = CalcHashKey(pos);
  ClearGameRecord();
  assert(PositionIsConsistent(pos));
  w.nodes = 0;
  silentStop = false;
  stop = false;
  totalNodes = 0;
  tExact = false;
  totalTime = 0.0;
  pos.gameMoves = 0;
  resignCount = 0;
  tSpent = 0.0;
}

void StartNewGame(Worker& w, Position& pos) {
  if (busy) WaitSearchThread();
  forceMode = false;
  ponderOn = false;
  if (!uci) PrintGameTotals(w);
  NewGame(w, pos);
}

bool SetupPosition(Position& pos, const char* text) {
  // A GUI that sends a bad text keeps the game it had, not a half-read one.
  static PositionSnapshot before;
  SavePosition(pos, before);
  if (!ReadFen(pos, text)) {
    RestorePosition(pos, before);
    return false;
  }
  ComputeEvalSums(pos);
  pos.gameMoves = 0;
  ClearGameRecord();
  tSpent = 0.0;
  timeRemains = timeBase;
  pos.hashKey = CalcHashKey(pos);
  assert(PositionIsConsistent(pos));
  char line[64];
  std::snprintf(line, sizeof line, "( hash_key = %llx )",
                static_cast<unsigned long long>(pos.hashKey));
  WriteLine(line);
  return true;
}

void PlayGameMove(Position& pos, Move move) {
  // Kept for take-backs: the game as it stood before this move.
  RecordGameMove(pos);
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

void StartSearchThread(Engine& engine) {
  Worker& w = engine.MainWorker();
  Position& pos = engine.game;
  // At most one search thread: the last one has finished or is finishing.
  if (searchThread.joinable()) searchThread.join();
  TakeSearchMoves(w);
  searchRootFen = FenString(pos);
  searchLimited = SearchHasLimit();
  guiReleased = false;
  searchTimed = false;
  stop = false;
  silentStop = false;
  busy = true;
  // The search works on its own copy of the game.
  if (&w.pos != &pos) w.pos = pos;
  engine.SetHelpers(searchThreads - 1);
  searchThread = std::thread(SearchThreadMain, std::ref(w), std::ref(pos));
}

void SearchThreadMain(Worker& w, Position& pos) {
  session.positionReleased = false;
  const int16_t score = MainSearch(w);
  // The helpers end with the main search; its result is in.
  const bool stopped = stop;
  StopHelpers(w);
  // Lost searches in a row.
  if (score < RESIGN_SCORE)
    resignCount++;
  else
    resignCount = 0;
  // Give up when mated for certain, or when lost search after search. UCI
  // has no resignation: the GUI adjudicates. Mated with no move to try
  // resigns even when stopped at once, since there is no move to print
  // instead.
  const bool mated = w.rootCount == 0 && SideToMoveInCheck(pos);
  const bool resign = !uci && !infinite &&
                      ((!stopped && score < -MATE_THRESHOLD) || mated ||
                       (score < RESIGN_SCORE && resignCount > RESIGN_SEARCHES));
  // The game's totals.
  totalTime += tSpent;
  totalNodes += w.nodes;
  DeliverSearchResult(w, pos, resign);
}

void StopSearch() {
  if (!busy) return;
  stop = true;
  silentStop = false;
  guiReleased = true;
  if (searchThread.joinable()) searchThread.join();
}

void WaitSearchThread() {
  stop = true;
  silentStop = true;
  if (searchThread.joinable()) searchThread.join();
}

void ReleasePosition() {
  if (session.positionReleased) return;
  session.positionReleased = true;
  // Analysis and pondering belong to the go that asked for them: a search
  // started next by anything else (a move line, xboard's go) must not wait
  // for a stop that no GUI sends. Cleared before busy, so that the GUI's
  // next go, accepted once busy is clear, sets them afresh.
  infinite = false;
  ponderOn = false;
  busy = false;
}

void PrintGameTotals(Worker& w) {
  if (w.listener) w.listener->OnGameTotals(totalNodes, totalTime);
}
