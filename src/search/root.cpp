#include "search/root.h"

#include <algorithm>
#include <cstdlib>

#include "core/draw.h"
#include "core/make_move.h"
#include "core/position.h"
#include "eval/psq.h"
#include "movegen/attacks.h"
#include "movegen/gives_check.h"
#include "search/clock.h"
#include "search/helper_pool.h"
#include "search/listener.h"
#include "search/ordering.h"
#include "search/pick_move.h"
#include "search/pv.h"
#include "search/search.h"
#include "search/stats.h"
#include "search/strength.h"
#include "search/tables.h"
#include "search/tt.h"
#include "search/worker.h"

namespace {

// From this iteration on, UCI names each root move before searching it.
constexpr unsigned CURRMOVE_MIN_DEPTH = 7;
// Up to this depth one thinking line sums up the whole iteration.
constexpr unsigned SHORT_ITERATION_MAX = 3;
// Root moves before this index keep their place when they cost more.
constexpr unsigned ROOT_REORDER_MIN_INDEX = 3;
// An iteration stopped before this many root moves were started counts
// for nothing.
constexpr unsigned ROOT_MIN_COUNTED_INDEX = 2;
// A single legal move is searched through this iteration only.
constexpr unsigned SINGLE_MOVE_LAST_ITERATION = 8;

// Row 0 names the move to play: the list's first move until an iteration
// has found a better one, nothing when there is no legal move.
void SeedRootPv(Worker& w) {
  PvRow& row = w.pvTable[0];
  if (w.rootCount == 0) {
    row.length = 0;
    row.moves[0] = MOVE_NONE;
    return;
  }
  row.length = 1;
  row.moves[0] = w.rootMoves[0];
}

// The search's root moves: the legal ones, or those of them the GUI named,
// in the order the full list has them.
void PrepareSearchRootMoves(Worker& w, bool inCheck) {
  PrepareRootMoves(w, inCheck);
  if (w.searchMoves.empty()) return;
  unsigned kept = 0;
  for (unsigned i = 0; i < w.rootCount; i++) {
    bool named = false;
    for (Move move : w.searchMoves) named |= SameMove(move, w.rootMoves[i]);
    if (named) w.rootMoves[kept++] = w.rootMoves[i];
  }
  w.rootCount = kept;
  SeedRootPv(w);
}

// Whether the search's lines are printed. An xboard ponder search thinks
// in silence: its lines would read as thinking on the GUI's move.
bool ShowsLines(const Worker& w) {
  return w.listener && !(w.shared.control.ponderOn && !w.shared.settings.uci);
}

// The root's line as it stands, with the score that made it. With
// helpers, a mate score taken from the table, where the helpers store
// theirs, ends the line early; it is then completed from the table (its
// moves so far, the move played and the ponder move among them, stay).
void ReportLine(Worker& w, int16_t score) {
  if (w.multiPv == 1 && ShowsLines(w)) {
    if (!w.helpers.empty()) CompleteMateLine(w, w.pvTable[0], score);
    w.listener->OnThinkingLine({w.pos, w.pvTable[0], score, w.iterDepth, TotalNodes(w), 0});
  }
}

// One iteration of a search that shows several lines: each line is the
// best of the root moves not already in a line above it, searched with the
// full window as a single line is. A line cut short by a stop is dropped,
// and the line above it stands; the first line's own rules are those of a
// single line (the caller's). The lines are then sorted by score, best
// first, and printed together; row 0 of pvTable ends as the first line's.
int16_t MultiPvIteration(Worker& w, unsigned depth) {
  w.pvIndex = 0;
  const int16_t first = RootSearch(w, depth, static_cast<int16_t>(-SCORE_INFINITE), SCORE_INFINITE);
  if (w.shared.control.stop || w.rootCount == 0) return first;
  const unsigned firstRootIndex = w.rootIndex;
  const unsigned wanted = std::min(w.multiPv, w.rootCount);
  w.lines.resize(wanted);
  w.lines[0] = {w.pvTable[0], first};
  unsigned done = 1;
  for (; done < wanted; done++) {
    w.pvIndex = done;
    const int16_t score =
        RootSearch(w, depth, static_cast<int16_t>(-SCORE_INFINITE), SCORE_INFINITE);
    if (w.shared.control.stop) break;
    w.lines[done] = {w.pvTable[0], score};
  }
  w.pvIndex = 0;
  w.rootIndex = firstRootIndex;
  // The lines after the first meet the table's entries of the lines above
  // them, whose mate scores end them early; the first line does so only
  // with helpers. Those lines are completed from the table.
  for (unsigned i = w.helpers.empty() ? 1 : 0; i < done; i++)
    CompleteMateLine(w, w.lines[i].pv, w.lines[i].score);
  // Each line's move stands at its place in the root list; sorting keeps
  // the two in step.
  std::stable_sort(
      w.lines.begin(), w.lines.begin() + done,
      [](const Worker::RootLine& a, const Worker::RootLine& b) { return a.score > b.score; });
  for (unsigned i = 0; i < done; i++) w.rootMoves[i] = w.lines[i].pv.moves[0];
  w.pvTable[0] = w.lines[0].pv;
  // A limited strength chooses among the lines of a whole iteration only.
  const bool whole = done == wanted;
  if (w.shared.strength.limited && whole) {
    w.candidates.assign(w.lines.begin(), w.lines.begin() + done);
    w.candidateDepth = depth;
  }
  // Only the lines the GUI asked for are shown; a single one as a single
  // line is.
  if (ShowsLines(w)) {
    const uint64_t nodes = TotalNodes(w);
    const unsigned shown = std::min(done, w.shownLines);
    for (unsigned i = 0; i < shown; i++)
      w.listener->OnThinkingLine({w.pos, w.lines[i].pv, w.lines[i].score, w.iterDepth, nodes,
                                  w.shownLines > 1 ? i + 1 : 0});
    w.candidateShownLast = whole;
  }
  return w.lines[0].score;
}

// Hands the worker's uncounted inserts to the table's count.
void CountInserts(Worker& w) {
  w.shared.table.AddCount(w.uncountedInserts);
  w.uncountedInserts = 0;
}

// The best root move so far goes to the front; the ones before it keep
// their order behind it.
void MoveRootToFront(Worker& w, unsigned index) {
  std::rotate(w.rootMoves + w.pvIndex, w.rootMoves + index, w.rootMoves + index + 1);
}

// A limited strength's move: one of its candidates, drawn by score, whose
// line becomes row 0; returns its score.
int16_t PlayCandidate(Worker& w) {
  Move moves[MAX_MULTI_PV];
  int16_t scores[MAX_MULTI_PV];
  const unsigned count =
      std::min(static_cast<unsigned>(w.candidates.size()), static_cast<unsigned>(MAX_MULTI_PV));
  for (unsigned i = 0; i < count; i++) {
    moves[i] = w.candidates[i].pv.moves[0];
    scores[i] = w.candidates[i].score;
  }
  const unsigned chosen =
      ChooseCandidate(moves, scores, count, w.shared.strength.temperature, w.shared.strengthDraw);
  w.pvTable[0] = w.candidates[chosen].pv;
  const int16_t score = w.candidates[chosen].score;
  // The last line shown is the one played, as a GUI expects of a single
  // line.
  if ((chosen != 0 || !w.candidateShownLast) && w.shownLines == 1 && ShowsLines(w))
    w.listener->OnThinkingLine({w.pos, w.pvTable[0], score, w.candidateDepth, TotalNodes(w), 0});
  return score;
}

}  // namespace

// A helper's deepening: the main worker's, without a clock or a word to
// the GUI, from the same root, until the main worker stops it. Every other
// helper starts one iteration deeper, so that not all threads search the
// same depth at the same time.
void HelperSearch(Worker& w) {
  w.nodes = 0;
  ClearSearchStats(w);
  ClearPvTable(w);
  ClearKillers(w);
  ClearHistory(w);
  w.checksFromMoves = EveryPieceListed(w.pos);
  w.rootCount = 0;
  for (w.iterDepth = FIRST_ITERATION + (w.helperIndex & 1);
       w.iterDepth <= MAX_ITERATION && !w.shared.control.stop; w.iterDepth++)
    RootSearch(w, w.iterDepth, static_cast<int16_t>(-SCORE_INFINITE), SCORE_INFINITE);
  w.sharedNodes.store(w.nodes, std::memory_order_relaxed);
  CountInserts(w);
}

void PrepareRootMoves(Worker& w, bool inCheck) {
  // 1. Sort the whole pseudo-legal list the way the picker hands it out.
  PickList list;
  unsigned count = PICK_COUNT_UNKNOWN;
  bool found = false;
  HashEntry noEntry{};
  for (unsigned i = 0; i < count; i++)
    PickMove(w, list, i, count, found, noEntry, w.pos.wtm, false);
  // 3. Keep the legal moves, tested once here for the whole search.
  for (unsigned i = 0; i < count; i++)
    if (MoveLeavesKingSafe(w.pos, list[i], inCheck)) w.rootMoves[w.rootCount++] = list[i];
  // 4. A search stopped before any root move was finished still has a move.
  SeedRootPv(w);
}

int16_t RootSearch(Worker& w, unsigned depth, int16_t alpha, int16_t beta) {
  // 1. Check decides legality.
  const bool inCheck = SideToMoveInCheck(w.pos);
  // 2. The list is built once per search; without a legal move the game
  //    is over and the score says how.
  if (w.rootCount == 0) PrepareSearchRootMoves(w, inCheck);
  w.rootIndex = w.pvIndex;
  if (w.rootCount == 0) {
    w.pvTable[0].length = 0;
    return inCheck ? static_cast<int16_t>(-MATE_SCORE) : DRAW_SCORE;
  }
  // 3. Nothing to search once a mate is in hand or the search is ending.
  const int16_t origAlpha = alpha;
  bool cutoff = false;
  uint64_t prevMoveNodes = 0;
  Move move = MOVE_NONE;
  if (alpha <= MATE_THRESHOLD && !w.shared.control.stop) {
    // 4. Every root move in turn, the best so far first.
    for (;;) {
      // 4.1 Play it; its tree size is measured from here.
      move = w.rootMoves[w.rootIndex];
      MakeMove(w.pos, move);
      FastEvalUpdate(w.pos, move);
      uint64_t nodesBefore = w.nodes;
      // 4.2 A UCI GUI wants to know what is being searched on long searches.
      if (w.listener && w.shared.settings.uci && w.iterDepth >= CURRMOVE_MIN_DEPTH)
        w.listener->OnCurrentMove(w, move, w.rootIndex + 1, TotalNodes(w));
      // 4.3 A repetition is a draw: no search needed.
      int16_t score;
      if (IsRepetition(w.pos)) {
        w.pvTable[1].length = 0;
        score = DRAW_SCORE;
      } else {
        score = static_cast<int16_t>(-SearchChild(w, static_cast<int>(depth) - 1,
                                                  static_cast<int16_t>(-beta),
                                                  static_cast<int16_t>(-alpha), 0));
      }
      // 4.4 How much work the move needed.
      uint64_t moveNodes = w.nodes - nodesBefore;
      // 4.5 A move that needed a bigger tree than the one before it may be
      //     the better one: try it one place earlier next time.
      if (score <= alpha && w.rootIndex - w.pvIndex >= ROOT_REORDER_MIN_INDEX && depth > 2 &&
          moveNodes > prevMoveNodes)
        std::swap(w.rootMoves[w.rootIndex], w.rootMoves[w.rootIndex - 1]);
      // 4.6 The result of an interrupted move is worthless.
      if (w.shared.control.stop) score = static_cast<int16_t>(-SCORE_INFINITE);
      // 4.7 Cannot happen with the full window, kept for narrower ones.
      if (score >= beta) {
        UnmakeMove(w.pos, move);
        cutoff = true;
        break;
      }
      // 4.8 A new best move: its line, a thinking line, and the front place.
      if (score > alpha) {
        UpdatePV(w, move);
        UnmakeMove(w.pos, move);
        if (score != -SCORE_INFINITE && depth > SHORT_ITERATION_MAX &&
            !(w.shared.control.stop && w.rootIndex <= 1))
          ReportLine(w, score);
        alpha = score;
        if (w.rootIndex > w.pvIndex) MoveRootToFront(w, w.rootIndex);
      } else {
        UnmakeMove(w.pos, move);
      }
      // 4.9 Next move, unless the list is done, a mate found or a stop came.
      w.rootIndex++;
      if (w.rootIndex >= w.rootCount || alpha > MATE_THRESHOLD || w.shared.control.stop) break;
      prevMoveNodes = moveNodes;
    }
  }
  // 5. Short iterations get one line at their end, provided some move was
  //    searched to the end: an interrupted first move leaves only the window.
  if (depth <= SHORT_ITERATION_MAX && alpha > origAlpha) ReportLine(w, alpha);
  // 6. Fail-hard, as in the tree.
  if (cutoff) {
    RecordCutoff(w, move, static_cast<int>(depth), w.rootIndex);
    return beta;
  }
  return alpha;
}

void StartSearchClock(Worker& w) {
  // 1. How long this search may think.
  w.shared.time.TimeAllot(w.pos);
  // 2. Every thinking time is measured from here.
  w.shared.time.searchTimer.Start();
  w.shared.time.searchStart = w.shared.time.searchTimer.ElapsedMicros();
}

void InitSearch(Worker& w) {
  StartSearchClock(w);
  PrepareSearch(w);
}

void PrepareSearch(Worker& w) {
  // 3. Counters are per search; a GUI's analysis asks for its lines.
  w.nodes = 0;
  w.multiPv = w.shared.settings.uci ? static_cast<unsigned>(w.shared.settings.multiPv.load()) : 1;
  w.shownLines = w.multiPv;
  // A limited strength ranks its candidates as several lines, and sees no
  // further than its budget from the second iteration on.
  const StrengthPlan& strength = w.shared.strength;
  if (strength.limited) w.multiPv = std::max(w.multiPv, strength.lines);
  w.candidates.clear();
  w.candidateShownLast = false;
  w.shared.time.nodeBudget = 0;
  ClearSearchStats(w);
  // 4. Lines and killers of the last search mean nothing here.
  ClearPvTable(w);
  ClearKillers(w);
  // 5. stop and silentStop were set up by whoever started the search, so a
  //    stop that came in meanwhile is not lost.
  // 6. A console user sees the allotment and the column header.
  if (w.listener && !w.shared.settings.uci && !w.shared.settings.xboard)
    w.listener->OnSearchStart();
  // 7. Nothing carries over from the last move. Helpers share the table,
  //    which then takes no new shape while they run.
  ClearHash(w.shared);
  w.shared.table.SetShared(!w.helpers.empty());
  ClearHistory(w);
  // 8. Below the root's replies a node may take its check from the move
  //    that led to it; a set-up with pieces beyond the lists' capacity
  //    tests every king in full.
  w.checksFromMoves = EveryPieceListed(w.pos);
}

uint64_t TotalNodes(const Worker& w) {
  uint64_t total = w.nodes;
  for (const Worker* helper : w.helpers)
    total += helper->sharedNodes.load(std::memory_order_relaxed);
  return total;
}

void StartHelpers(Worker& w) {
  if (w.helpers.empty() || w.helperPool == nullptr) return;
  for (Worker* helper : w.helpers) {
    helper->pos = w.pos;
    helper->searchMoves = w.searchMoves;
    helper->sharedNodes.store(0, std::memory_order_relaxed);
  }
  w.helperPool->StartAll();
  w.helpersRunning = true;
}

void StopHelpers(Worker& w) {
  if (!w.helpersRunning) return;
  w.shared.control.stop = true;
  w.helperPool->WaitAll();
  w.helpersRunning = false;
  CountInserts(w);
}

int16_t MainSearch(Worker& w) {
  SearchControl& control = w.shared.control;
  TimeManager& time = w.shared.time;
  const SearchLimits& limits = w.shared.limits;
  // 1. The clock runs already: the rest of the set-up.
  PrepareSearch(w);
  // 2. The helpers start on the emptied table.
  if (!control.stop) StartHelpers(w);
  // 3. Even a search stopped at once must name a legal move.
  w.iterDepth = FIRST_ITERATION;
  w.rootCount = 0;
  int16_t score = DRAW_SCORE;
  if (control.stop) {
    PrepareSearchRootMoves(w, SideToMoveInCheck(w.pos));
    time.tSpent = time.ElapsedMicros();
  } else {
    // 4. Deepen one iteration at a time.
    int16_t prevScore = DRAW_SCORE;
    for (;;) {
      // 4.1 Always the full window. An analysis shows the lines the GUI
      //     asks for now: it may change them while the analysis runs.
      if (control.infinite && w.shared.settings.uci)
        w.multiPv = w.shownLines = static_cast<unsigned>(w.shared.settings.multiPv.load());
      score = w.multiPv > 1 ? MultiPvIteration(w, w.iterDepth)
                            : RootSearch(w, w.iterDepth, static_cast<int16_t>(-SCORE_INFINITE),
                                         SCORE_INFINITE);
      // 4.2 An iteration stopped within its first two moves says nothing.
      if (control.stop && w.rootIndex <= ROOT_MIN_COUNTED_INDEX) {
        w.iterDepth--;
        score = prevScore;
      }
      // 4.3 The clock, for the soft limit and the next allotment. A limited
      //     strength's budget counts from here: the first iteration always
      //     gives it moves to choose from.
      time.tSpent = time.ElapsedMicros();
      if (w.shared.strength.limited) time.nodeBudget = w.shared.strength.nodes;
      // 4.4 Analysis and pondering go on until told; a normal search ends
      //     at the soft time limit, at a mate, or soon with a single move.
      if (!control.infinite && !control.ponderOn) {
        if (time.tSpent > time.t2thnk && limits.maxNodes == 0) break;
        if (std::abs(score) > MATE_THRESHOLD && !control.stop) break;
        if (w.rootCount == 1 && w.iterDepth >= SINGLE_MOVE_LAST_ITERATION) break;
      }
      // 4.5 The depth limit.
      if (limits.maxSearchDepth <= static_cast<int>(w.iterDepth)) break;
      // 4.6 The next iteration, if there is one and no stop came.
      w.iterDepth++;
      if (w.iterDepth > MAX_ITERATION || control.stop) break;
      prevScore = score;
    }
  }
  // 5. Finish.
  // An endless search (analysis, pondering) that has run out of
  // iterations or hit a limit still reports only when the GUI says so:
  // stop, or ponderhit, after which it ends as a normal search would.
  control.WaitForRelease();
  // 5.1 A ponder search turned hard stays no longer than this search.
  if (control.ponderOn && time.tExact) {
    control.ponderOn = false;
    time.tExact = false;
  }
  time.searchTimer.Stop();
  // 6. A limited strength plays one of its candidates, drawn by score.
  if (w.shared.strength.limited && !w.candidates.empty()) score = PlayCandidate(w);
  return score;
}

void TakeSearchMoves(Worker& w, std::vector<Move>& next) {
  w.searchMoves.swap(next);
  next.clear();
}
