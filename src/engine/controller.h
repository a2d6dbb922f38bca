// The search controller: which search runs (the state), the search thread
// that runs it, and the lines the GUI has sent that are not done yet. The
// state changes only here, under one lock, by the thread that dispatches
// (which holds the dispatch lock); the search thread hands its end over
// through the same lock and wakes whoever waits for it through one
// condition variable.
//
// A search never changes the game: it ends with its result in the main
// worker, and the dispatching thread delivers it (Deliver): it counts the
// game's totals, plays the engine's move into the game outside UCI, has
// the listener print it, and starts pondering where the game asks for it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/types.h"

class EngineState;

enum class SearchState { IDLE, THINKING, PONDERING, ANALYSING };
// Whose clock a search spends (controller.cpp).
enum class ClockUse;

// What a search is to do beyond thinking for the side to move.
struct SearchRequest {
  bool infinite = false;  // until stopped: an analysis (UCI go infinite, xboard analyze)
  bool ponder = false;    // UCI go ponder: until ponderhit or stop
};

class SearchController {
 public:
  // A line taken from the GUI, or the end of its input.
  struct Line {
    std::string text;
    bool endOfInput = false;
  };
  // Whether a waiting line may run now; urgent lines (stop, isready, quit,
  // the end of the input) run even behind one that must wait.
  enum class Readiness { NOW, WAIT, URGENT };
  using ReadinessOf = std::function<Readiness(const Line&)>;

  explicit SearchController(EngineState& engine);
  SearchController(const SearchController&) = delete;
  SearchController& operator=(const SearchController&) = delete;
  ~SearchController();
  // Ends the running search without a move and the search thread with it.
  void Shutdown();

  // ---- The input. Lines are taken by whoever dispatches next, under the
  // dispatch lock.
  void PostLine(std::string line);
  void PostEndOfInput();
  // Held while lines run and results are delivered, by one thread at a
  // time: the one that read a line, or the one that waits for searches to
  // end while the other waits for input.
  std::mutex& Dispatch() { return dispatch_; }
  // Returns once a search has ended and is not delivered yet (true), or
  // once StopWatching was called (false).
  bool AwaitSearchEnd();
  void StopWatching();

  // ---- The dispatching thread.
  SearchState State() const { return state_; }
  bool Searching() const { return state_ != SearchState::IDLE; }
  // Whether the running search was started under UCI: its output, and how
  // it ends (with its bestmove), follow the protocol it started under.
  bool SearchUnderUci() const { return searchUnderUci_; }
  // Whether the running search ends by itself: thinking with a bound.
  bool SearchEndsByItself() const;
  // xboard's analysis mode, which an analysis search runs in and which
  // stays while the search is started again on a new position.
  bool AnalyzeMode() const { return analyzeMode_; }

  // The next thing to do without waiting: delivers a search that has
  // ended, then takes the first line that may run now (see ReadinessOf).
  // False when nothing can be done until more input or a search's end.
  bool TakeLine(Line& line, const ReadinessOf& readiness);

  // Searches, started from idle on the game as it stands.
  // The engine's own move, or a UCI go of the given kind.
  void Think(const SearchRequest& request);
  // xboard's analyze: analysis mode, and its endless search.
  void Analyse();
  // Leaves analysis mode (xboard's exit): its search ends without a move.
  void LeaveAnalysis();

  // Ending the running search; each returns once it has ended and been
  // delivered. Nothing without a search.
  // Move now: the search stops and reports its move.
  void MoveNow();
  // As new ends it: under UCI with its bestmove, otherwise without a move.
  // Leaves analysis mode.
  void End();
  // Without a move whatever the protocol (quit, and an analysis that starts
  // again). keepAnalyzeMode: the analysis is to start again.
  void EndSilently(bool keepAnalyzeMode = false);
  // A search that ends by itself: waits for it.
  void AwaitEnd();

  // Pondering. xboard: the GUI's move during a ponder search; the expected
  // one turns it into the engine's own search and is played into the game
  // (true); any other changes nothing (false). UCI: ponderhit.
  bool PonderHit(Move move);
  void UciPonderHit();
  // Pondering turned off (easy): the engine's own ponder search ends; a UCI
  // ponder search goes on as a normal one.
  void PonderOff();
  // The GUI's report of the engine's clock (xboard time): the clock the
  // next search runs on, also while the engine ponders.
  void ReportClock(double micros);
  // Thinking lines on and off, from the running search's next line.
  void SetPost(bool post);
  // The lines a UCI search shows: from the next search, and from the next
  // iteration of an analysis.
  void SetMultiPv(int lines);

 private:
  // What the lock guards.
  struct Shared {
    std::mutex mutex;
    // Each waiter has its own: the search thread waits for a job, the
    // dispatcher for the end of the search it ended, the watcher for the
    // end of any other.
    std::condition_variable jobCame, ended, watcherWoken;
    std::deque<Line> lines;
    bool watching = true;      // AwaitSearchEnd waits
    bool job = false;          // a search is to start on the search thread
    bool searchEnded = false;  // it has ended; Deliver has not run yet
    bool awaited = false;      // the dispatcher waits for it (FinishSearch)
    // Raised by the search thread just before it hands its end over.
    std::atomic<bool> endedSoon{false};
    bool exit = false;     // the search thread ends
    int16_t score = 0;     // the ended search's final score
    bool stopped = false;  // it was stopped (not ended by itself)
  };

  void Begin(SearchState state, ClockUse clock);
  void StartPonder(Move reply);
  void SearchThreadMain();
  // Waits for the running search to end, then delivers it.
  void FinishSearch();
  void Deliver();

  EngineState& engine_;
  std::mutex dispatch_;
  Shared shared_;
  std::thread searchThread_;
  SearchState state_ = SearchState::IDLE;
  bool searchUnderUci_ = false;
  bool searchLimited_ = true;
  bool analyzeMode_ = false;
  // The running search thinks on the clock of the game (its result spends
  // it): not an xboard analysis, nor a ponder search before its hit.
  bool onGameClock_ = false;
  // xboard pondering: the reply the ponder search expects, whether it came
  // (when, on the search's timer), and whether the GUI reported the clock
  // meanwhile.
  Move ponderMove_ = MOVE_NONE;
  bool ponderHit_ = false;
  double ponderHitAt_ = 0;
  bool clockReported_ = false;
};
