// Search control: the flags the threads talk through, the clock and limit
// settings the protocol commands fill in, and the time allotment.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "base/timer.h"

struct EngineSettings;
struct Position;

constexpr int DEFAULT_MAX_DEPTH = 100;
constexpr double DEFAULT_TIME_BASE = 300000000.0;  // five minutes
// The search stops this long before a hard limit, to have time to answer
// (less on a short allotment: HardLimitMargin).
constexpr double HARD_LIMIT_MARGIN = 50000.0;
// tEmergency when no clock runs (fixed time, depth or node searches).
constexpr double NO_EMERGENCY_LIMIT = -1.0;
// TimeCheck runs whenever the node count is 511 mod this.
constexpr uint64_t TIME_CHECK_INTERVAL = 512;

// What the GUI set. The engine keeps its own, which the commands write at
// any time; a search runs on a copy taken when it starts. Times in
// microseconds.
struct SearchLimits {
  int maxSearchDepth = DEFAULT_MAX_DEPTH;
  int maxNodes = 0;                     // 0 = no limit
  int movesPerPeriod = 0;               // 0 = whole game
  double timeBase = DEFAULT_TIME_BASE;  // 0 = fixed time per move (timeInc)
  double timeRemains = DEFAULT_TIME_BASE;
  double timeInc = 0;
  // Kept back from a running clock on top of the engine's own reserve: the
  // time a move takes to reach the clock through an adapter, a loaded
  // machine or a server (the Move Overhead option). 0 by default.
  double moveOverhead = 0;
  bool timeReceived = false;  // timeRemains just came from the GUI
};

// The flags the engine and its search threads talk through, for one
// search at a time.
struct SearchControl {
  std::atomic<bool> stop{false};        // the running search must end now
  std::atomic<bool> silentStop{false};  // ...and print no move
  std::atomic<bool> infinite{false};    // ignore the time, mate, single-reply exits
  std::atomic<bool> ponderOn{false};    // a ponder search: like infinite
  // The GUI has sent stop or ponderhit for the running search: an analysis
  // or ponder search that has run out may now report its move.
  std::atomic<bool> guiReleased{false};

  // An analysis or ponder search that has run out waits here until the
  // GUI's word (guiReleased), a silent stop, or the end of its pondering.
  void WaitForRelease();
  // Whoever changes one of the flags above wakes that wait.
  void Wake();
  // Whether the search is in that wait (for tests).
  bool Waiting() const { return waiting_; }

 private:
  std::atomic<bool> waiting_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
};

// The running search's time: its allotment, its timer and the stop test in
// the tree. It reads the limits and raises the control's stop.
class TimeManager {
 public:
  TimeManager(SearchLimits& limits, SearchControl& control, const EngineSettings& settings)
      : limits_(limits), control_(control), settings_(settings) {}
  // How long this search may think (t2thnk, tEmergency), and whether that
  // is a hard limit (tExact). Keeps the engine's own clock in the limits:
  // timeRemains loses the last search's tSpent and gains a new period's
  // base and the increment, unless the GUI has just reported it; then
  // timeReceived is cleared.
  void TimeAllot(Position& pos);
  // How long before a hard limit of allot the search stops: 50 ms, or a
  // quarter of a shorter allotment.
  static double HardLimitMargin(double allot);
  // The stop test inside the tree: node limit, hard time limit, or the
  // emergency limit of a running clock, and a limited strength's budget.
  void TimeCheck(uint64_t nodes);
  // The GUI's opponent played the expected move during a ponder search.
  // The caller then releases the search (guiReleased) and wakes it.
  void OnPonderhit();
  // Time since the search's start, on the search's own thread.
  double ElapsedMicros() { return searchTimer.ElapsedMicros() - searchStart; }

  int movesToGo = 0;
  // A limited strength's sight: the tree stops near this many nodes, on
  // top of every other limit; 0 = none.
  uint64_t nodeBudget = 0;
  std::atomic<double> t2thnk{0};    // time allotted to the current search
  std::atomic<bool> tExact{false};  // t2thnk is a hard limit
  // With a clock running: the elapsed time at which the tree stops whatever
  // the soft limit says; NO_EMERGENCY_LIMIT otherwise.
  double tEmergency = NO_EMERGENCY_LIMIT;
  double tSpent = 0;       // time used by the current (or last) search
  double searchStart = 0;  // searchTimer reading at the search's start
  Timer searchTimer;

 private:
  SearchLimits& limits_;
  SearchControl& control_;
  const EngineSettings& settings_;
};
