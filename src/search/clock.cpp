#include "search/clock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/position.h"
#include "search/settings.h"

// Without a period the remaining time is spread over this many moves.
constexpr int WHOLE_GAME_MOVES_TO_GO = 32;
// At this many moves to go or fewer the allotment becomes a hard limit.
constexpr int HARD_LIMIT_MOVES_TO_GO = 5;
// Sudden death turns hard once less than this share of the base is left.
constexpr double SUDDEN_DEATH_SHARE = 0.25;
// Time kept back from the clock for the GUI's latency and the reply itself.
constexpr double CLOCK_SAFETY_MARGIN = 100000.0;
// With almost nothing left, still allow this share of it.
constexpr double CLOCK_LAST_SHARE = 0.25;
// A hard limit keeps back at most this share of a short allotment, so a
// short fixed time per move is still searched.
constexpr double HARD_LIMIT_MARGIN_SHARE = 0.25;
// With a clock running, a search that outlives its soft limit (one long
// iteration) is stopped inside the tree after this share of the clock, and
// never later than the clock's safety ceiling.
constexpr double EMERGENCY_CLOCK_SHARE = 0.3;
// A ponderhit this many allotments late stops the search at once.
constexpr double PONDERHIT_LATE_FACTOR = 5.0;

void TimeManager::TimeAllot(Position& pos) {
  // Without a report from the GUI the engine keeps its own clock.
  double r = limits_.timeRemains;
  if (!limits_.timeReceived) r -= tSpent;
  r = std::fabs(r);
  limits_.timeRemains = r;

  int movesInPeriod;  // moves already made in the current period
  if (limits_.movesPerPeriod == 0) {
    movesInPeriod = pos.gameMoves / 2;
    movesToGo = WHOLE_GAME_MOVES_TO_GO;
  } else {
    movesInPeriod = static_cast<int>(static_cast<unsigned>(pos.gameMoves / 2) %
                                     static_cast<unsigned>(limits_.movesPerPeriod));
    // UCI's movestogo already counts what is left of the period. A negative
    // period (an odd level) stops at the lowest int rather than overflow.
    movesToGo = settings_.uci
                    ? limits_.movesPerPeriod
                    : static_cast<int>(std::max<int64_t>(
                          INT_MIN, static_cast<int64_t>(limits_.movesPerPeriod) - movesInPeriod));
  }

  if (limits_.timeBase == 0) {
    movesToGo = 1;
    tExact = true;
  } else if (!tExact) {
    bool suddenDeathLow = limits_.timeInc == 0 && limits_.movesPerPeriod == 0 &&
                          limits_.timeBase * SUDDEN_DEATH_SHARE > r;
    if (movesToGo <= HARD_LIMIT_MOVES_TO_GO || suddenDeathLow) tExact = true;
  }

  if (movesInPeriod == 0 && pos.gameMoves >= 2) {  // a new period begins
    if (!limits_.timeReceived) {
      r += limits_.timeBase;
      limits_.timeRemains = r;
    }
    if (movesToGo > HARD_LIMIT_MOVES_TO_GO) tExact = false;
  }

  if (!limits_.timeReceived) {
    r += limits_.timeInc;
    limits_.timeRemains = r;
  }

  double allot = r / movesToGo;
  if (movesToGo != 1 && !tExact)
    allot /= 2;
  else if (limits_.timeInc != 0 && limits_.timeBase != 0)
    allot = limits_.timeInc;

  // The last move of a period may take the whole clock, and the increment
  // may exceed what is left: never plan to use the time a move needs to
  // reach the GUI. A fixed time per move (timeBase 0) is the GUI's own, and
  // is the same for every move: what an earlier search left unused (one cut
  // short by "move now") is not added to it. The user's overhead is time
  // the clock loses anyway: the shares are of what is left after it.
  const double usable = r - std::min(r, limits_.moveOverhead);
  const double ceiling = std::max(usable - CLOCK_SAFETY_MARGIN, usable * CLOCK_LAST_SHARE);
  if (limits_.timeBase != 0)
    allot = std::min(allot, ceiling);
  else
    allot = std::min(allot, limits_.timeInc);
  t2thnk = allot;

  // The soft limit is tested only between iterations, and one iteration can
  // take many times the last: with a clock running the tree itself stops in
  // time. Never before the allotment, so a search that ends within it is
  // the same search.
  tEmergency = NO_EMERGENCY_LIMIT;
  if (limits_.timeBase != 0 && std::isfinite(r) && std::isfinite(limits_.timeBase)) {
    double limit = movesToGo == 1 ? ceiling : std::min(ceiling, usable * EMERGENCY_CLOCK_SHARE);
    tEmergency = std::max(allot, limit);
  }
  limits_.timeReceived = false;
}

double TimeManager::HardLimitMargin(double allot) {
  return std::min(HARD_LIMIT_MARGIN, std::max(0.0, allot) * HARD_LIMIT_MARGIN_SHARE);
}

void TimeManager::TimeCheck(uint64_t nodes) {
  if (nodeBudget != 0 && nodes + TIME_CHECK_INTERVAL >= nodeBudget) control_.stop = true;
  if (limits_.maxNodes != 0) {
    // Checks come every 512 nodes: stop at the last one before the limit.
    if (static_cast<int64_t>(nodes) + static_cast<int64_t>(TIME_CHECK_INTERVAL) >=
        static_cast<int64_t>(limits_.maxNodes))
      control_.stop = true;
    return;
  }
  // Analysis and pondering run on nobody's clock; after a ponderhit the
  // search is timed from its own start, which only stops it sooner.
  const bool emergency =
      tEmergency != NO_EMERGENCY_LIMIT && !control_.infinite && !control_.ponderOn;
  if (!tExact && !emergency) return;
  tSpent = ElapsedMicros();
  const double allot = t2thnk;
  if (tExact && tSpent >= allot - HardLimitMargin(allot)) control_.stop = true;
  if (emergency && tSpent >= tEmergency) control_.stop = true;
}

void SearchControl::WaitForRelease() {
  std::unique_lock<std::mutex> lock(mutex_);
  waiting_ = true;
  changed_.wait(lock, [this] { return !(infinite || ponderOn) || guiReleased || silentStop; });
  waiting_ = false;
}

void SearchControl::Wake() {
  // The flag was set before the lock is taken, so a waiter that has just
  // tested it under the lock is already asleep and is woken.
  { std::lock_guard<std::mutex> lock(mutex_); }
  changed_.notify_all();
}

void TimeManager::OnPonderhit() {
  // On the dispatching thread, while the search thread reads the timer: a
  // read that writes nothing. searchStart is a few microseconds after the
  // timer's start; the difference does not matter here.
  double elapsed = searchTimer.MicrosSinceStart();
  if (elapsed >= PONDERHIT_LATE_FACTOR * t2thnk)
    tExact = true;
  else
    control_.ponderOn = false;
}
