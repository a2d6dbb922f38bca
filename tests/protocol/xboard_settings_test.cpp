#include <gtest/gtest.h>

#include <string>

#include "protocol/uci.h"
#include "protocol/xboard.h"
#include "search/clock.h"
#include "test_state.h"

namespace {

using XboardSettings = EngineTest;

constexpr double SEC = 1000000.0;

struct SettingCase {
  void (*handler)(Engine&, const std::string&);
  const char* argument;
  int movesPerPeriod;
  double timeBase, timeRemains, timeInc;
  int maxNodes, maxSearchDepth;
};

TEST_F(XboardSettings, ClockAndLimitCommands) {
  const SettingCase cases[] = {
      {CmdLevel, " 40 5 0", 40, 300 * SEC, 300 * SEC, 0, 0, 100},
      {CmdLevel, " 0 2:30 5", 0, 150 * SEC, 150 * SEC, 5 * SEC, 0, 100},
      {CmdLevel, " 0 1:05 0", 0, 65 * SEC, 65 * SEC, 0, 0, 100},
      {CmdLevel, " 0 0:5 0", 0, 5 * SEC, 5 * SEC, 0, 0, 100},
      {CmdLevel, " 0 0:5 0.5", 0, 5 * SEC, 5 * SEC, 0.5 * SEC, 0, 100},
      {CmdSt, " 10", 1, 0, 0, 10 * SEC, 0, 100},
      {CmdSn, " 1000", 0, 0, 7 * SEC, 0, 1000, 100},
      {CmdSn, " 3000000000", 0, 0, 7 * SEC, 0, 2147483647, 100},
      {CmdSd, " 6", 5, 7 * SEC, 7 * SEC, 3 * SEC, 9, 6},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.argument);
    // Values that each command either sets or must leave alone.
    testEngine.limits.movesPerPeriod = 5;
    testEngine.limits.timeBase = testEngine.limits.timeRemains = 7 * SEC;
    testEngine.limits.timeInc = 3 * SEC;
    testEngine.limits.maxNodes = 9;
    testEngine.limits.maxSearchDepth = 42;
    c.handler(testEngine, c.argument);
    EXPECT_EQ(testEngine.limits.movesPerPeriod, c.movesPerPeriod);
    EXPECT_NEAR(testEngine.limits.timeBase, c.timeBase, 1);
    EXPECT_NEAR(testEngine.limits.timeRemains, c.timeRemains, 1);
    EXPECT_NEAR(testEngine.limits.timeInc, c.timeInc, 1);
    EXPECT_EQ(testEngine.limits.maxNodes, c.maxNodes);
    EXPECT_EQ(testEngine.limits.maxSearchDepth, c.maxSearchDepth);
  }
  testEngine.limits = SearchLimits{};
}

// time reports the engine's clock for its next search.
TEST_F(XboardSettings, TimeSetsTheClockOfTheNextSearch) {
  CmdTime(testEngine, " 6000");
  EXPECT_EQ(testEngine.limits.timeRemains, 60 * SEC);
  EXPECT_TRUE(testEngine.limits.timeReceived);
}

// xboard's cores and UCI's Threads set one count, held to 1..256; run in
// order, each case starting from the one before.
TEST_F(XboardSettings, CoresAndThreadsSetOneCount) {
  struct Case {
    void (*handler)(Engine&, const std::string&);
    const char* argument;
    int threads;
  };
  const Case cases[] = {
      {CmdCores, " 4", 4},
      {CmdCores, " 0", 1},
      {CmdCores, " 8 extra", 8},
      {CmdCores, "", 8},  // no number: left as it was
      {CmdCores, " -3", 1},
      {CmdCores, " 300", 256},
      {CmdCores, " 99999999999999999999", 256},
      {CmdSetoption, " name Threads value 3", 3},
      {CmdSetoption, " name Threads value 1000", 256},
      {CmdSetoption, " name threads value 2", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    c.handler(testEngine, c.argument);
    EXPECT_EQ(testEngine.settings.searchThreads.load(), c.threads);
  }
  testEngine.settings.searchThreads = 1;
}

// xboard's option command (the feature line's Move Overhead) takes a value
// as setoption does: held to 0..5000, and one that is no number ignored. Run
// in order, each case starting from the one before.
TEST_F(XboardSettings, OptionValuesAsSetoptionTakesThem) {
  constexpr double MS = 1000.0;
  const struct {
    const char* argument;
    double overhead;
  } cases[] = {
      {" Move Overhead=300", 300 * MS},
      {" Move Overhead = 150 ", 150 * MS},  // blanks around the name and the value
      {" Move Overhead=abc", 150 * MS},     // no number: ignored
      {" Move Overhead=", 150 * MS},        // ignored
      {" Move Overhead 250", 150 * MS},     // no '=': ignored
      {" Move Overhead=-5", 0},             // held to the range
      {" Move Overhead=9000", 5000 * MS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    CmdOption(testEngine, c.argument);
    EXPECT_EQ(testEngine.limits.moveOverhead, c.overhead);
  }
  testEngine.limits.moveOverhead = 0;

  // The strength options of the feature line, as xboard sends them.
  CmdOption(testEngine, " UCI_LimitStrength=1");
  CmdOption(testEngine, " UCI_Elo=1100");
  CmdOption(testEngine, " Skill Level=4");
  EXPECT_TRUE(testEngine.settings.limitStrength);
  EXPECT_EQ(testEngine.settings.uciElo, 1100);
  EXPECT_EQ(testEngine.settings.skillLevel, 4);
  CmdOption(testEngine, " UCI_LimitStrength=0");
  EXPECT_FALSE(testEngine.settings.limitStrength);
}

}  // namespace
