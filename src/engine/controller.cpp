#include "engine/controller.h"

#include <algorithm>
#include <chrono>

#include "core/make_move.h"
#include "core/position.h"
#include "engine/session.h"
#include "engine/state.h"
#include "movegen/attacks.h"
#include "movegen/hash_move.h"
#include "search/listener.h"
#include "search/root.h"
#include "search/strength.h"
#include "search/tables.h"
#include "search/worker.h"

namespace {

// Below this final score a search counts towards resigning; the engine
// resigns on the search after RESIGN_SEARCHES such searches in a row.
constexpr int RESIGN_SCORE = -850;
constexpr int RESIGN_SEARCHES = 3;
// How long a thread that has stopped the search looks for its end before
// it sleeps until woken.
constexpr std::chrono::microseconds END_SPIN{2000};

}  // namespace

// What a search's clock is: the game's, spent by its result; none (an
// xboard analysis); or the game's only once a hit makes the ponder search
// the engine's own.
enum class ClockUse { GAME, ENDLESS, PONDER };

SearchController::SearchController(EngineState& engine) : engine_(engine) {}

SearchController::~SearchController() { Shutdown(); }

void SearchController::Shutdown() {
  EndSilently();
  if (!searchThread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(shared_.mutex);
    shared_.exit = true;
  }
  shared_.jobCame.notify_one();
  searchThread_.join();
}

void SearchController::PostLine(std::string line) {
  std::lock_guard<std::mutex> lock(shared_.mutex);
  shared_.lines.push_back({std::move(line), false});
}

void SearchController::PostEndOfInput() {
  std::lock_guard<std::mutex> lock(shared_.mutex);
  shared_.lines.push_back({std::string(), true});
}

bool SearchController::AwaitSearchEnd() {
  std::unique_lock<std::mutex> lock(shared_.mutex);
  shared_.watcherWoken.wait(
      lock, [this] { return (shared_.searchEnded && !shared_.awaited) || !shared_.watching; });
  return shared_.watching;
}

void SearchController::StopWatching() {
  {
    std::lock_guard<std::mutex> lock(shared_.mutex);
    shared_.watching = false;
  }
  shared_.watcherWoken.notify_all();
}

bool SearchController::SearchEndsByItself() const {
  return state_ == SearchState::THINKING && searchLimited_;
}

bool SearchController::TakeLine(Line& line, const ReadinessOf& readiness) {
  for (;;) {
    // 1. A search that has ended is delivered first: the lines behind it
    //    see the engine as its result leaves it.
    bool ended;
    {
      std::lock_guard<std::mutex> lock(shared_.mutex);
      ended = shared_.searchEnded;
    }
    if (ended) Deliver();
    // 2. The first line that may run now: the oldest, unless it must wait
    //    for the search; then only an urgent one behind it.
    std::lock_guard<std::mutex> lock(shared_.mutex);
    // A search that Deliver started (pondering) may have ended already.
    if (shared_.searchEnded) continue;
    bool waitingAhead = false;
    for (auto it = shared_.lines.begin(); it != shared_.lines.end(); ++it) {
      const Readiness r = readiness(*it);
      if (r == Readiness::URGENT || (r == Readiness::NOW && !waitingAhead)) {
        line = std::move(*it);
        shared_.lines.erase(it);
        return true;
      }
      waitingAhead = true;
    }
    return false;
  }
}

void SearchController::Begin(SearchState state, ClockUse clock) {
  EngineState& e = engine_;
  Worker& w = e.MainWorker();
  SearchShared& s = e.shared;
  // 1. The search runs on a copy of what the GUI set, and on the game's
  //    clock as the last search left it.
  s.settings = e.settings;
  s.limits = e.limits;
  s.time.tSpent = e.tSpent;
  s.time.tExact = e.tExact;
  if (clock == ClockUse::ENDLESS) s.SetEndlessClock();
  searchLimited_ = s.SearchHasLimit();
  searchUnderUci_ = s.settings.uci;
  onGameClock_ = clock == ClockUse::GAME;
  // 2. This search's flags: nothing has asked it to end yet.
  s.control.stop = false;
  s.control.silentStop = false;
  s.control.guiReleased = false;
  // 3. How strong it plays: an analysis always at full strength. A limited
  //    strength runs on one thread, since its node budget is its sight.
  s.strength =
      state == SearchState::ANALYSING ? StrengthPlan{} : PlanForElo(RequestedElo(s.settings));
  // Only a limited search draws, so that full strength leaves the game's
  // random source as it found it.
  s.strengthDraw = s.strength.limited ? e.session.strengthRandom() : 0;
  // 4. The threads it runs on, made or ended while none searches.
  e.SetHelpers(s.strength.limited ? 0 : s.settings.searchThreads - 1);
  TakeSearchMoves(w, e.nextSearchMoves);
  // 5. Its allotment and timer, before it runs, so that whatever comes next
  //    (a ponderhit at once) finds them. The clock it spends is the game's.
  StartSearchClock(w);
  if (onGameClock_) {
    e.limits.timeRemains = s.limits.timeRemains;
    e.limits.timeReceived = s.limits.timeReceived;
    e.tExact = s.time.tExact;
  }
  // 6. The search thread, made once, takes it.
  if (!searchThread_.joinable())
    searchThread_ = std::thread(&SearchController::SearchThreadMain, this);
  {
    std::lock_guard<std::mutex> lock(shared_.mutex);
    state_ = state;
    shared_.searchEnded = false;
    shared_.endedSoon = false;
    shared_.job = true;
  }
  shared_.jobCame.notify_one();
}

void SearchController::Think(const SearchRequest& request) {
  if (Searching()) return;
  SearchControl& control = engine_.shared.control;
  control.infinite = request.infinite;
  control.ponderOn = request.ponder;
  engine_.MainWorker().pos = engine_.game;
  const SearchState state = request.ponder     ? SearchState::PONDERING
                            : request.infinite ? SearchState::ANALYSING
                                               : SearchState::THINKING;
  Begin(state, ClockUse::GAME);
}

void SearchController::Analyse() {
  if (Searching()) return;
  analyzeMode_ = true;
  SearchControl& control = engine_.shared.control;
  control.infinite = true;
  control.ponderOn = false;
  engine_.MainWorker().pos = engine_.game;
  Begin(SearchState::ANALYSING, ClockUse::ENDLESS);
}

void SearchController::StartPonder(Move reply) {
  ponderMove_ = reply;
  ponderHit_ = false;
  clockReported_ = false;
  Worker& w = engine_.MainWorker();
  w.pos = engine_.game;
  AdvanceGame(engine_, w.pos, reply);
  engine_.nextSearchMoves.clear();
  SearchControl& control = engine_.shared.control;
  control.infinite = false;
  control.ponderOn = true;
  Begin(SearchState::PONDERING, ClockUse::PONDER);
}

void SearchController::SearchThreadMain() {
  Worker& w = engine_.MainWorker();
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(shared_.mutex);
      shared_.jobCame.wait(lock, [this] { return shared_.job || shared_.exit; });
      if (shared_.exit) return;
      shared_.job = false;
    }
    const int16_t score = MainSearch(w);
    // Read before the helpers are stopped, which raises stop.
    const bool stopped = engine_.shared.control.stop;
    StopHelpers(w);
    shared_.endedSoon = true;
    // Whoever waits for this search is told, and only that thread: the
    // dispatcher that ended it, else the watcher.
    bool awaited;
    {
      std::lock_guard<std::mutex> lock(shared_.mutex);
      shared_.score = score;
      shared_.stopped = stopped;
      shared_.searchEnded = true;
      awaited = shared_.awaited;
    }
    if (awaited)
      shared_.ended.notify_one();
    else
      shared_.watcherWoken.notify_one();
  }
}

void SearchController::FinishSearch() {
  // A stopped search ends within a few hundred nodes: look for its end for
  // a moment before sleeping, so that the answer does not wait for this
  // thread to be woken.
  const auto spinEnd = std::chrono::steady_clock::now() + END_SPIN;
  while (!shared_.endedSoon && std::chrono::steady_clock::now() < spinEnd)
    std::this_thread::yield();
  {
    std::unique_lock<std::mutex> lock(shared_.mutex);
    shared_.awaited = true;
    shared_.ended.wait(lock, [this] { return shared_.searchEnded; });
    shared_.awaited = false;
  }
  Deliver();
}

void SearchController::MoveNow() {
  // An analysis that reports its move (under UCI) is over.
  analyzeMode_ = false;
  if (!Searching()) return;
  SearchControl& control = engine_.shared.control;
  {
    // Asked for under the lock the result is handed over with.
    std::lock_guard<std::mutex> lock(shared_.mutex);
    control.silentStop = false;
    control.stop = true;
    control.guiReleased = true;
  }
  control.Wake();
  FinishSearch();
}

void SearchController::EndSilently(bool keepAnalyzeMode) {
  if (!keepAnalyzeMode) analyzeMode_ = false;
  if (!Searching()) return;
  SearchControl& control = engine_.shared.control;
  {
    std::lock_guard<std::mutex> lock(shared_.mutex);
    control.stop = true;
    control.silentStop = true;
  }
  control.Wake();
  FinishSearch();
}

void SearchController::End() {
  analyzeMode_ = false;
  if (!Searching()) return;
  // Every UCI go has its bestmove.
  if (searchUnderUci_)
    MoveNow();
  else
    EndSilently();
}

void SearchController::AwaitEnd() {
  if (Searching()) FinishSearch();
}

void SearchController::LeaveAnalysis() {
  if (!analyzeMode_) return;
  EndSilently();
}

bool SearchController::PonderHit(Move move) {
  if (state_ != SearchState::PONDERING || searchUnderUci_ || !SameMove(move, ponderMove_))
    return false;
  // The search goes on as the engine's own, as UCI's ponderhit makes it;
  // the GUI's move is the game's, and the search's result the next line.
  PlayGameMove(engine_, engine_.game, move);
  TimeManager& time = engine_.shared.time;
  ponderHit_ = true;
  ponderHitAt_ = time.searchTimer.MicrosSinceStart();
  time.OnPonderhit();
  SearchControl& control = engine_.shared.control;
  {
    std::lock_guard<std::mutex> lock(shared_.mutex);
    control.guiReleased = true;
    state_ = SearchState::THINKING;
  }
  control.Wake();
  onGameClock_ = true;
  return true;
}

void SearchController::UciPonderHit() {
  if (state_ != SearchState::PONDERING || !searchUnderUci_) return;
  SearchControl& control = engine_.shared.control;
  // Only a ponder search ends on ponderhit (easy may have made it a normal
  // one already).
  if (!control.ponderOn) return;
  engine_.shared.time.OnPonderhit();
  {
    std::lock_guard<std::mutex> lock(shared_.mutex);
    control.guiReleased = true;
    state_ = SearchState::THINKING;
  }
  control.Wake();
}

void SearchController::PonderOff() {
  if (state_ != SearchState::PONDERING) return;
  // The engine's own pondering just ends; a UCI ponder search goes on as a
  // normal one.
  if (!searchUnderUci_) {
    EndSilently();
    return;
  }
  SearchControl& control = engine_.shared.control;
  {
    std::lock_guard<std::mutex> lock(shared_.mutex);
    control.ponderOn = false;
    state_ = SearchState::THINKING;
  }
  control.Wake();
}

void SearchController::ReportClock(double micros) {
  engine_.limits.timeRemains = micros;
  engine_.limits.timeReceived = true;
  if (state_ == SearchState::PONDERING && !searchUnderUci_) clockReported_ = true;
}

void SearchController::SetPost(bool post) {
  engine_.settings.postThinking = post;
  if (Searching()) engine_.shared.settings.postThinking = post;
}

void SearchController::SetMultiPv(int lines) {
  engine_.settings.multiPv = lines;
  if (state_ == SearchState::ANALYSING) engine_.shared.settings.multiPv = lines;
}

void SearchController::Deliver() {
  EngineState& e = engine_;
  Worker& w = e.MainWorker();
  SearchShared& s = e.shared;
  SearchControl& control = s.control;
  int16_t score;
  bool stopped;
  const SearchState ended = state_;
  {
    std::lock_guard<std::mutex> lock(shared_.mutex);
    if (!shared_.searchEnded) return;
    shared_.searchEnded = false;
    score = shared_.score;
    stopped = shared_.stopped;
    state_ = SearchState::IDLE;
  }
  const bool hit = ponderHit_;
  ponderHit_ = false;
  ponderMove_ = MOVE_NONE;
  // 1. A ponder search that no hit made the engine's own ends in silence,
  //    and the game's clock is as it was.
  if (ended == SearchState::PONDERING && !searchUnderUci_) {
    clockReported_ = false;
    return;
  }
  // 2. The clock the search ran on is the game's. After a hit only the
  //    time from the GUI's move on was the engine's, and the clock the GUI
  //    reported meanwhile is the one that then ran.
  if (onGameClock_) {
    if (hit) {
      e.tSpent = std::max(0.0, s.time.tSpent - ponderHitAt_);
      if (!clockReported_) e.limits.timeRemains = s.limits.timeRemains;
      e.limits.timeReceived = false;
    } else {
      e.tSpent = s.time.tSpent;
    }
    e.tExact = s.time.tExact;
  }
  clockReported_ = false;
  // 3. Lost searches in a row.
  if (score < RESIGN_SCORE)
    e.session.resignCount++;
  else
    e.session.resignCount = 0;
  // 4. Give up when mated for certain, or when lost search after search.
  //    UCI has no resignation: the GUI adjudicates. Mated with no move to
  //    try resigns even when stopped at once, since there is no move to
  //    print instead.
  const bool uci = searchUnderUci_;
  const bool inCheck = SideToMoveInCheck(w.pos);
  const bool mated = w.rootCount == 0 && inCheck;
  const bool resign = !uci && !control.infinite &&
                      ((!stopped && score < -MATE_THRESHOLD) || mated ||
                       (score < RESIGN_SCORE && e.session.resignCount > RESIGN_SEARCHES));
  // 5. The game's totals, every thread's nodes as the thinking lines count
  //    them (the helpers have stopped); an analysis is no part of the game.
  if (onGameClock_) {
    e.session.totalTime += e.tSpent;
    e.session.totalNodes += TotalNodes(w);
  }
  // 6. Ended by new, force, result or quit: no move.
  if (control.silentStop) return;
  // 7. The move: played into the game outside UCI, then told.
  static const PvRow NO_LINE{};
  const PvRow& pv = w.rootCount == 0 || w.pvTable[0].length == 0 ? NO_LINE : w.pvTable[0];
  if (!uci && pv.length > 0) PlayGameMove(e, e.game, pv.moves[0]);
  if (e.Listener()) e.Listener()->OnResult({w, pv, w.nodes, resign, inCheck});
  // 8. Pondering, on the reply the line expects.
  if (uci || resign || !s.settings.xboard || !e.session.ponderEnabled || e.session.forceMode ||
      pv.length < 2)
    return;
  const Move reply = pv.moves[1];
  if (!HashMoveValid(e.game, reply, e.game.wtm)) return;
  Position after = e.game;
  const bool replyInCheck = SideToMoveInCheck(after);
  MakeMove(after, reply);
  if (!MoveIsLegal(after, reply, replyInCheck)) return;
  StartPonder(reply);
}
