#include "search/clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "core/position.h"
#include "protocol/uci.h"
#include "test_state.h"

namespace {

using TimeAllot = EngineTest;
using SearchHasLimit = EngineTest;
using TimeCheck = EngineTest;
using OnPonderhit = EngineTest;

constexpr double SEC = 1000000.0;

struct AllotCase {
  const char* name;
  // Settings before the search.
  int movesPerPeriod;
  double timeBase, timeRemains, timeInc, tSpent;
  bool received, exactBefore, uci;
  int gameMoves;
  // What the allotment gives.
  int movesToGo;
  double t2thnk, timeRemainsAfter;
  bool exact;
};

// The clock settings a search starts from.
void SetClock(Engine& engine, Position& pos, int periodMoves, double base, double remains,
              double increment, int played) {
  engine.shared.limits.movesPerPeriod = periodMoves;
  engine.shared.limits.timeBase = base;
  engine.shared.limits.timeRemains = remains;
  engine.shared.limits.timeInc = increment;
  pos.gameMoves = played;
}

TEST_F(TimeAllot, Examples) {
  const AllotCase cases[] = {
      {"defaults, first move", 0, 300 * SEC, 300 * SEC, 0, 0, false, false, false, 0,  //
       32, 300 * SEC / 32 / 2, 300 * SEC, false},
      {"level 40 5 0 with time 30000", 40, 300 * SEC, 300 * SEC, 0, 0, true, false, false, 0, 40,
       3.75 * SEC, 300 * SEC, false},
      {"st 10 after new", 1, 0, 0, 10 * SEC, 0, false, false, false, 0,  //
       1, 10 * SEC, 10 * SEC, true},
      // A fixed time holds for every move: time an earlier search left (one
      // cut short by "?") stays on the clock but is not thought with.
      {"st 10, unused time stays on the clock only", 1, 0, 10 * SEC, 10 * SEC, 9.95 * SEC, false,
       true, false, 2, 1, 10 * SEC, 10.05 * SEC, true},
      {"st 4 after a search cut short", 1, 0, 4 * SEC, 4 * SEC, 0.5 * SEC, false, true, false, 2, 1,
       4 * SEC, 7.5 * SEC, true},
      {"new period credits the base and clears the hard limit", 40, 300 * SEC, 20 * SEC, 0, 5 * SEC,
       false, true, false, 80, 40, 315 * SEC / 40 / 2, 315 * SEC, false},
      {"five to go with increment: just the increment", 40, 300 * SEC, 20 * SEC, 2 * SEC, 0, true,
       false, false, 70, 5, 2 * SEC, 20 * SEC, true},
      {"sudden death below a quarter of the base", 0, 300 * SEC, 60 * SEC, 0, 0, true, false, false,
       40, 32, 60 * SEC / 32, 60 * SEC, true},
      {"engine's own clock: previous search taken off", 0, 300 * SEC, 300 * SEC, 0, 20 * SEC, false,
       false, false, 2, 32, 280 * SEC / 32 / 2, 280 * SEC, false},
      {"last move of the period: the whole clock, less the margin", 40, 300 * SEC, 1 * SEC, 0, 0,
       true, false, false, 78, 1, 0.9 * SEC, 1 * SEC, true},
      {"an increment beyond the clock is capped", 40, 300 * SEC, 0.5 * SEC, 2 * SEC, 0, true, false,
       false, 78, 1, 0.4 * SEC, 0.5 * SEC, true},
      {"almost nothing left: a quarter of it", 40, 300 * SEC, 0.12 * SEC, 0, 0, true, false, false,
       78, 1, 0.03 * SEC, 0.12 * SEC, true},
      {"UCI movestogo counts what is left", 10, 60 * SEC, 60 * SEC, 0, 0, true, false, true, 30, 10,
       3 * SEC, 60 * SEC, false},
      // level -2147483648 ... after a move: the moves to go stay at the
      // lowest int instead of overflowing (found by the command fuzzer).
      {"a period of INT_MIN moves", INT_MIN, 300 * SEC, 300 * SEC, 0, 0, true, false, false, 2,
       INT_MIN, 0, 300 * SEC, true},
  };
  for (const AllotCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetClock(testEngine, pos, c.movesPerPeriod, c.timeBase, c.timeRemains, c.timeInc, c.gameMoves);
    testEngine.shared.time.tSpent = c.tSpent;
    testEngine.shared.limits.timeReceived = c.received;
    testEngine.shared.time.tExact = c.exactBefore;
    testEngine.shared.settings.uci = c.uci;
    testEngine.shared.time.TimeAllot(pos);
    EXPECT_EQ(testEngine.shared.time.movesToGo, c.movesToGo);
    EXPECT_NEAR(testEngine.shared.time.t2thnk, c.t2thnk, 1.0);
    EXPECT_NEAR(testEngine.shared.limits.timeRemains, c.timeRemainsAfter, 1.0);
    EXPECT_EQ(testEngine.shared.time.tExact.load(), c.exact);
    EXPECT_FALSE(testEngine.shared.limits.timeReceived);
  }
  testEngine.shared.settings.uci = false;
  pos.gameMoves = 0;
  testEngine.shared.SetClockDefaults();
}

// What ends a search at the end of the input when nothing else would.
TEST_F(SearchHasLimit, NodesDepthOrAFiniteClock) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    int maxNodes, maxSearchDepth;
    double timeBase, timeRemains, timeInc;
    bool limited;
  };
  const Case cases[] = {
      {"the start-up clock", 0, DEFAULT_MAX_DEPTH, 300 * SEC, 300 * SEC, 0, true},
      {"go depth 6", 0, 6, INF, INF, 0, true},
      {"go nodes 100000", 100000, DEFAULT_MAX_DEPTH, INF, INF, 0, true},
      {"go nodes 0", 0, DEFAULT_MAX_DEPTH, INF, INF, 0, false},
      {"st 1e400", 0, DEFAULT_MAX_DEPTH, 0, 0, INF, false},
      {"time nan", 0, DEFAULT_MAX_DEPTH, 300 * SEC, std::nan(""), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testEngine.shared.limits.maxNodes = c.maxNodes;
    testEngine.shared.limits.maxSearchDepth = c.maxSearchDepth;
    testEngine.shared.limits.timeBase = c.timeBase;
    testEngine.shared.limits.timeRemains = c.timeRemains;
    testEngine.shared.limits.timeInc = c.timeInc;
    EXPECT_EQ(testEngine.shared.SearchHasLimit(), c.limited);
  }
  testEngine.shared.SetClockDefaults();
}

struct NodeCase {
  int maxNodes;
  uint64_t nodes;
  bool stops;
};

TEST_F(TimeCheck, NodeLimitStopsAtTheLastCheckBeforeIt) {
  const NodeCase cases[] = {
      {1000, 511, true},  {100, 511, true},    {2000, 1023, false},
      {2000, 1535, true}, {0, 1 << 20, false},
  };
  for (const NodeCase& c : cases) {
    testEngine.shared.limits.maxNodes = c.maxNodes;
    testEngine.shared.time.tExact = false;
    testEngine.shared.control.stop = false;
    testEngine.shared.time.TimeCheck(c.nodes);
    EXPECT_EQ(testEngine.shared.control.stop.load(), c.stops) << c.maxNodes << " " << c.nodes;
  }
  testEngine.shared.limits.maxNodes = 0;
  testEngine.shared.control.stop = false;
}

TEST_F(TimeCheck, HardLimitStopsWithTheMarginLeft) {
  testEngine.shared.limits.maxNodes = 0;
  testEngine.shared.time.tExact = true;
  testEngine.shared.time.tEmergency = NO_EMERGENCY_LIMIT;
  testEngine.shared.time.searchTimer.Start();
  testEngine.shared.time.searchStart = testEngine.shared.time.searchTimer.ElapsedMicros();
  testEngine.shared.control.stop = false;
  testEngine.shared.time.t2thnk = 1000 * SEC;
  testEngine.shared.time.TimeCheck(0);
  EXPECT_FALSE(testEngine.shared.control.stop.load());
  testEngine.shared.time.t2thnk = 0;  // nothing left at all
  testEngine.shared.time.TimeCheck(0);
  EXPECT_TRUE(testEngine.shared.control.stop.load());
  testEngine.shared.time.tExact = false;
  testEngine.shared.control.stop = false;
}

// The margin before a hard limit: 50 ms, but never more than a quarter of
// the allotment, so short fixed times are searched instead of thrown away.
TEST(HardLimitMargin, FiftyMillisecondsOrAQuarter) {
  const double cases[][2] = {
      {1000 * SEC, 0.05 * SEC},  {0.2 * SEC, 0.05 * SEC},    {0.1 * SEC, 0.025 * SEC},
      {0.02 * SEC, 0.005 * SEC}, {0.01 * SEC, 0.0025 * SEC}, {0, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TimeManager::HardLimitMargin(c[0]), c[1]) << c[0];
}

// With a clock running, an iteration that outlives the soft limit is
// stopped inside the tree long before the clock runs out, but never before
// the allotment; fixed times, depth and node searches have no such limit.
TEST_F(TimeAllot, EmergencyLimitWithARunningClock) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    int movesPerPeriod;
    double timeBase, timeRemains, timeInc;
    int gameMoves;
    double emergency;  // NO_EMERGENCY_LIMIT: none
  };
  const Case cases[] = {
      {"10+0.1 with 5.5 s left", 0, 5.527 * SEC, 5.527 * SEC, 0.1 * SEC, 60, 0.3 * 5.527 * SEC},
      {"1+0.01 at the start", 0, 1 * SEC, 1 * SEC, 0.01 * SEC, 0, 0.3 * SEC},
      {"nearly out: the clock's last quarter", 0, 1 * SEC, 0.05 * SEC, 0.01 * SEC, 90,
       0.0125 * SEC},
      {"last move of a period: the clock less the margin", 40, 300 * SEC, 1 * SEC, 0, 78,
       0.9 * SEC},
      {"st 4", 1, 0, 0, 4 * SEC, 10, NO_EMERGENCY_LIMIT},
      {"go depth", 0, INF, INF, 0, 10, NO_EMERGENCY_LIMIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetClock(testEngine, pos, c.movesPerPeriod, c.timeBase, c.timeRemains, c.timeInc, c.gameMoves);
    testEngine.shared.limits.timeReceived = true;
    testEngine.shared.time.tExact = false;
    testEngine.shared.time.TimeAllot(pos);
    if (c.emergency == NO_EMERGENCY_LIMIT) {
      EXPECT_EQ(testEngine.shared.time.tEmergency, NO_EMERGENCY_LIMIT);
      continue;
    }
    EXPECT_NEAR(testEngine.shared.time.tEmergency, c.emergency, 1.0);
    EXPECT_GE(testEngine.shared.time.tEmergency, testEngine.shared.time.t2thnk);
    EXPECT_LT(testEngine.shared.time.tEmergency, c.timeRemains);
  }
  pos.gameMoves = 0;
  testEngine.shared.SetClockDefaults();
}

// Move Overhead is kept back from a running clock with the reserve, in the
// allotment's ceiling and the emergency limit alike; at 0 the allotment is
// the engine's usual one, and a fixed time per move is not touched.
TEST_F(TimeAllot, MoveOverheadIsKeptBackFromTheClock) {
  struct Case {
    const char* go;
    double overhead;
    double t2thnk, emergency;  // emergency NO_EMERGENCY_LIMIT: none
  };
  const Case cases[] = {
      {"wtime 1000 movestogo 1", 0, 0.9 * SEC, 0.9 * SEC},
      // 600 ms stay on the clock: 500 of overhead and the 100 ms reserve.
      {"wtime 1000 movestogo 1", 0.5 * SEC, 0.4 * SEC, 0.4 * SEC},
      {"wtime 1000 winc 2000 movestogo 1", 0.5 * SEC, 0.4 * SEC, 0.4 * SEC},
      // Too little left for the reserve: a quarter of what the overhead
      // leaves, nothing when it takes all.
      {"wtime 600 movestogo 1", 0.5 * SEC, 0.025 * SEC, 0.025 * SEC},
      {"wtime 300 movestogo 1", 0.5 * SEC, 0, 0},
      // Sudden death: the soft allotment as before, the emergency limit a
      // share of the clock less the overhead.
      {"wtime 5527 winc 100", 0, 5.527 * SEC / 64, 0.3 * 5.527 * SEC},
      {"wtime 5527 winc 100", 0.3 * SEC, 5.527 * SEC / 64, 0.3 * 5.227 * SEC},
      {"movetime 4000", 0.5 * SEC, 4 * SEC, NO_EMERGENCY_LIMIT},
  };
  testEngine.shared.settings.uci = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.go) + " with " + std::to_string(c.overhead / 1000) + " ms");
    testEngine.limits = SearchLimits{};
    testEngine.limits.moveOverhead = c.overhead;
    testEngine.shared.time.tExact = false;
    pos.gameMoves = 0;
    pos.wtm = WHITE;  // the go's wtime is the engine's
    ReadUciGo(testEngine, pos, c.go);
    // The search's copy of the limits, as it starts.
    testEngine.shared.limits = testEngine.limits;
    testEngine.shared.time.TimeAllot(pos);
    EXPECT_NEAR(testEngine.shared.time.t2thnk, c.t2thnk, 1.0);
    EXPECT_NEAR(testEngine.shared.time.tEmergency, c.emergency, 1.0);
  }
  testEngine.shared.settings.uci = false;
  testEngine.shared.limits.moveOverhead = 0;
  testEngine.shared.SetClockDefaults();
}

TEST_F(TimeCheck, EmergencyLimitStopsOnlyASearchOnTheClock) {
  struct Case {
    const char* name;
    bool infinite, ponder, stops;
  };
  const Case cases[] = {
      {"a normal search", false, false, true},
      {"an analysis", true, false, false},
      {"a ponder search", false, true, false},
  };
  testEngine.shared.limits.maxNodes = 0;
  testEngine.shared.time.searchTimer.Start();
  testEngine.shared.time.searchStart = testEngine.shared.time.searchTimer.ElapsedMicros();
  testEngine.shared.time.t2thnk = 1000 * SEC;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testEngine.shared.time.tExact = false;
    testEngine.shared.control.infinite = c.infinite;
    testEngine.shared.control.ponderOn = c.ponder;
    testEngine.shared.control.stop = false;
    testEngine.shared.time.tEmergency = 0;  // already past
    testEngine.shared.time.TimeCheck(0);
    EXPECT_EQ(testEngine.shared.control.stop.load(), c.stops);
    testEngine.shared.time.tEmergency = 1000 * SEC;
    testEngine.shared.control.stop = false;
    testEngine.shared.time.TimeCheck(0);
    EXPECT_FALSE(testEngine.shared.control.stop.load());
  }
  testEngine.shared.control.infinite = false;
  testEngine.shared.control.ponderOn = false;
  testEngine.shared.time.tEmergency = NO_EMERGENCY_LIMIT;
  testEngine.shared.control.stop = false;
}

TEST_F(OnPonderhit, LateHitStopsEarlyHitContinues) {
  testEngine.shared.time.searchTimer.Start();
  testEngine.shared.time.tExact = false;
  testEngine.shared.control.ponderOn = true;
  testEngine.shared.time.t2thnk = 1000 * SEC;  // hit long before five allotments have passed
  testEngine.shared.time.OnPonderhit();
  EXPECT_FALSE(testEngine.shared.control.ponderOn.load());
  EXPECT_FALSE(testEngine.shared.time.tExact.load());

  testEngine.shared.control.ponderOn = true;
  testEngine.shared.time.t2thnk = 0;  // any time at all is five allotments late
  testEngine.shared.time.OnPonderhit();
  EXPECT_TRUE(testEngine.shared.control.ponderOn.load());
  EXPECT_TRUE(testEngine.shared.time.tExact.load());
  testEngine.shared.control.ponderOn = false;
  testEngine.shared.time.tExact = false;
}

TEST(Timer, StoppedTimerReadsTheSameEveryTime) {
  Timer timer;
  timer.Start();
  timer.Stop();
  double first = timer.ElapsedMicros();
  EXPECT_GE(first, 0.0);
  EXPECT_EQ(timer.ElapsedMicros(), first);
}

}  // namespace
