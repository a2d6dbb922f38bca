#include "control/session.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "control/clock.h"
#include "control/console.h"
#include "control/mode.h"
#include "control/output.h"
#include "core/consistency.h"
#include "core/fen.h"
#include "core/game_record.h"
#include "core/make_move.h"
#include "core/move_text.h"
#include "core/position.h"
#include "core/setup.h"
#include "core/snapshot.h"
#include "core/zobrist.h"
#include "eval/psq.h"
#include "movegen/attacks.h"
#include "search/pv_table.h"
#include "search/root.h"

GameSession session;

namespace {

// Below this final score a search counts towards resigning; the engine
// resigns on the search after RESIGN_SEARCHES such searches in a row.
constexpr int RESIGN_SCORE = -850;
constexpr int RESIGN_SEARCHES = 3;

// After a game move the position is ply 0 again: the records and keys of
// the last game positions move down one slot to make room for the search.
void ShiftGameHistory() {
  std::memmove(&stateStack[STATE_PLY_MIN], &stateStack[STATE_PLY_MIN + 1],
               sizeof(BoardState) * (2 - STATE_PLY_MIN));
  ply--;
}

void ShiftKeyHistory() {
  std::memmove(&keyHistory[0], &keyHistory[1], sizeof(uint64_t) * (KEY_HISTORY_PLY0 + 1));
}

// The search's last lines: "resign" first when asked, then its move (played
// into the game outside UCI), or nothing after a silent stop. Every line is
// composed first and written only once the position is handed back (busy
// clear): a GUI answers the last line of a search at once, and its answer
// must not find the engine still busy.
void DeliverSearchResult(bool resign) {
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
  if (pvTable[0].length == 0 || rootCount == 0) {
    if (uci)
      lines.push_back("bestmove 0000");
    else if (!SideToMoveInCheck())
      lines.push_back("1/2-1/2 {Stalemate}");
    deliver();
    return;
  }
  if (uci) {
    lines.push_back(BestMoveLine());
    deliver();
    return;
  }
  const Move best = pvTable[0].moves[0];
  char bestText[MOVE_TEXT_SIZE];
  MoveToText(best, wtm, bestText);
  // The move comes from the root's legal list, so it can be played.
  PlayGameMove(best);
  lines.push_back(std::string("move ") + bestText);
  // The console's statistics describe this search: composed before the
  // next one can start and zero them.
  if (!xboard) AppendStatistics(lines);
  deliver();
}

}  // namespace

void InitEngineTables() {
  InitAttackTables();
  InitHashKeys();
  InitEvalTables();
}

void NewGame() {
  InitStartPosition();
  ComputeEvalSums();
  hashKey = CalcHashKey();
  ClearGameRecord();
  assert(PositionIsConsistent());
  nodes = 0;
  silentStop = false;
  stop = false;
  totalNodes = 0;
  tExact = false;
  totalTime = 0.0;
  gameMoves = 0;
  resignCount = 0;
  tSpent = 0.0;
}

void StartNewGame() {
  if (busy) WaitSearchThread();
  forceMode = false;
  ponderOn = false;
  if (!uci) PrintGameTotals();
  NewGame();
}

bool SetupPosition(const char* text) {
  // A GUI that sends a bad text keeps the game it had, not a half-read one.
  static PositionSnapshot before;
  SavePosition(before);
  if (!ReadFen(text)) {
    RestorePosition(before);
    return false;
  }
  ComputeEvalSums();
  gameMoves = 0;
  ClearGameRecord();
  tSpent = 0.0;
  timeRemains = timeBase;
  hashKey = CalcHashKey();
  assert(PositionIsConsistent());
  char line[64];
  std::snprintf(line, sizeof line, "( hash_key = %llx )", static_cast<unsigned long long>(hashKey));
  WriteLine(line);
  return true;
}

void PlayGameMove(Move move) {
  // Kept for take-backs: the game as it stood before this move.
  RecordGameMove();
  MakeMove(move);
  FastEvalUpdate(move);
  int16_t fastOpn = valOpn, fastEnd = valEnd;
  ShiftGameHistory();
  ComputeEvalSums();
  // The incremental sums must agree with the board; a difference means a
  // fault in the engine, which the GUI is told about.
  if (fastOpn != valOpn || fastEnd != valEnd) {
    WriteLine("telluser err02: wrong score. Fast: " + std::to_string(fastOpn) + "/" +
              std::to_string(fastEnd) + ", all: " + std::to_string(valOpn) + "/" +
              std::to_string(valEnd));
    WriteLine("resign");
  }
  ShiftKeyHistory();
  gameMoves++;
}

void StartSearchThread() {
  // At most one search thread: the last one has finished or is finishing.
  if (searchThread.joinable()) searchThread.join();
  TakeSearchMoves();
  searchRootFen = FenString();
  searchLimited = SearchHasLimit();
  guiReleased = false;
  searchTimed = false;
  stop = false;
  silentStop = false;
  busy = true;
  searchThread = std::thread(SearchThreadMain);
}

void SearchThreadMain() {
  session.positionReleased = false;
  const int16_t score = MainSearch();
  // Lost searches in a row.
  if (score < RESIGN_SCORE)
    resignCount++;
  else
    resignCount = 0;
  // Give up when mated for certain, or when lost search after search. UCI
  // has no resignation: the GUI adjudicates. Mated with no move to try
  // resigns even when stopped at once, since there is no move to print
  // instead.
  const bool mated = rootCount == 0 && SideToMoveInCheck();
  const bool resign = !uci && !infinite &&
                      ((!stop && score < -MATE_THRESHOLD) || mated ||
                       (score < RESIGN_SCORE && resignCount > RESIGN_SEARCHES));
  // The game's totals.
  totalTime += tSpent;
  totalNodes += nodes;
  DeliverSearchResult(resign);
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

void PrintGameTotals() { WriteGameTotals(totalNodes, totalTime); }
