#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/position.h"
#include "protocol/uci.h"
#include "search/clock.h"
#include "search/shared.h"
#include "search/strength.h"
#include "test_state.h"

namespace {

using UciGo = EngineTest;
using UciSetoption = EngineTest;

// UCI times come in milliseconds and the clock variables count microseconds, so 900 becomes
// 900000.
constexpr double MS = 1000.0;
constexpr double INF = INFINITY;

struct GoCase {
  const char* words;
  int side;
  // What the go leaves behind.
  double timeBase, timeRemains, timeInc;
  // Without a node limit maxNodes is 0, and without a depth limit maxSearchDepth is 100. A fixed
  // time per move is held as a one-move period with an increment: movetime 2000 gives base 0,
  // increment 2000000 and 1 move.
  int movesPerPeriod, maxNodes, maxSearchDepth;
  bool infinite, ponder, received;
};

TEST_F(UciGo, WordsSetTheClockOfTheSideToMove) {
  const GoCase cases[] = {
      {" wtime 900 btime 800 winc 20 binc 10", WHITE, 900 * MS, 900 * MS, 20 * MS, 0, 0, 100, false,
       false, true},
      {" wtime 900 btime 800 winc 20 binc 10", BLACK, 800 * MS, 800 * MS, 10 * MS, 0, 0, 100, false,
       false, true},
      {" wtime 60000 btime 60000 movestogo 12", WHITE, 60000 * MS, 60000 * MS, 0, 12, 0, 100, false,
       false, true},
      {" movetime 2000", WHITE, 0, 0, 2000 * MS, 1, 0, 100, false, false, false},
      {" depth 6", WHITE, INF, INF, 0, 0, 0, 6, false, false, false},
      {" nodes 100000", WHITE, INF, INF, 0, 0, 100000, 100, false, false, false},
      // depth then the side's clock loses the depth limit; the reverse keeps it.
      {" depth 6 wtime 1000", WHITE, 1000 * MS, 1000 * MS, 0, 0, 0, 100, false, false, true},
      {" wtime 1000 depth 6", WHITE, INF, INF, 0, 0, 0, 6, false, false, true},
      // Words after infinite are not read.
      {" infinite wtime 1000", WHITE, INF, INF, 0, 0, 0, 100, true, false, false},
      {" ponder wtime 5000 btime 5000", WHITE, 5000 * MS, 5000 * MS, 0, 0, 0, 100, false, true,
       true},
      // Words the engine does not use are skipped; trailing separators end it.
      {" searchmoves e2e4 d2d4 depth 3 ;; \r", WHITE, INF, INF, 0, 0, 0, 3, false, false, false},
      {" wtime", WHITE, 0, 0, 0, 0, 0, 100, false, false, true},
  };
  for (const GoCase& c : cases) {
    SCOPED_TRACE(std::string(c.words) + (c.side == WHITE ? " (white)" : " (black)"));
    // Leftovers of a fixed time per move, which must not bound these.
    ReadUciGo(testEngine, pos, " movetime 100");
    testEngine.limits.timeReceived = false;
    pos.wtm = c.side;
    const SearchRequest request = ReadUciGo(testEngine, pos, c.words);
    EXPECT_EQ(testEngine.limits.timeBase, c.timeBase);
    EXPECT_EQ(testEngine.limits.timeRemains, c.timeRemains);
    EXPECT_EQ(testEngine.limits.timeInc, c.timeInc);
    EXPECT_EQ(testEngine.limits.movesPerPeriod, c.movesPerPeriod);
    EXPECT_EQ(testEngine.limits.maxNodes, c.maxNodes);
    EXPECT_EQ(testEngine.limits.maxSearchDepth, c.maxSearchDepth);
    EXPECT_EQ(request.infinite, c.infinite);
    EXPECT_EQ(request.ponder, c.ponder);
    EXPECT_EQ(testEngine.limits.timeReceived, c.received);
  }
  pos.wtm = WHITE;
  testEngine.limits = SearchLimits{};
}

TEST_F(UciSetoption, ExactNamesAndValuesHeldToTheirRange) {
  const struct {
    const char* words;
    int entries;
    int threads;
  } cases[] = {
      {" name Hash value 128", 128 * ENTRIES_PER_MEGABYTE, 1},
      {" name hash value 2", 2 * ENTRIES_PER_MEGABYTE, 1},
      {" name HASH value 128", 2 * ENTRIES_PER_MEGABYTE, 1},  // ignored
      {" name Hash 128", 2 * ENTRIES_PER_MEGABYTE, 1},        // ignored
      {" name Hash value 12x", 2 * ENTRIES_PER_MEGABYTE, 1},  // no number: ignored
      {" name Hash value", 2 * ENTRIES_PER_MEGABYTE, 1},      // ignored
      // Out of range: held to the advertised 2..1024.
      {" name Hash value 1", 2 * ENTRIES_PER_MEGABYTE, 1},
      {" name Hash value -5", 2 * ENTRIES_PER_MEGABYTE, 1},
      {" name Hash value 99999999999", MAX_HASH_MEGABYTES * ENTRIES_PER_MEGABYTE, 1},
      {" name Threads value 4", MAX_HASH_MEGABYTES * ENTRIES_PER_MEGABYTE, 4},
      {" name Threads value 0", MAX_HASH_MEGABYTES * ENTRIES_PER_MEGABYTE, 1},
      {" name Threads value 100000", MAX_HASH_MEGABYTES * ENTRIES_PER_MEGABYTE, MAX_SEARCH_THREADS},
      {" name threads value 1", MAX_HASH_MEGABYTES * ENTRIES_PER_MEGABYTE, 1},
  };
  for (const auto& c : cases) {
    CmdSetoption(testEngine, c.words);
    EXPECT_EQ(testEngine.shared.entryLimit, c.entries) << c.words;
    EXPECT_EQ(testEngine.settings.searchThreads.load(), c.threads) << c.words;
  }
  testEngine.settings.searchThreads = 1;
  ResizeHash(testEngine.shared, DEFAULT_HASH_MEGABYTES);
}

// A name with a blank in it: every word between "name" and "value". Run in
// order, each case starting from the one before.
TEST_F(UciSetoption, MoveOverheadIsTheWordsUpToValue) {
  const struct {
    const char* words;
    double overhead;
  } cases[] = {
      {" name Move Overhead value 300", 300 * MS},
      {" name move overhead value 100", 100 * MS},
      {" name Move \t Overhead value 200", 200 * MS},
      {" name Move Overhead 250", 200 * MS},   // no value: ignored
      {" name Move value 250", 200 * MS},      // no such option
      {" name Overhead value 250", 200 * MS},  // no such option
      {" name Move Overhead value -5", 0},     // held to 0..5000
      {" name Move Overhead value 9000", 5000 * MS},
  };
  for (const auto& c : cases) {
    CmdSetoption(testEngine, c.words);
    EXPECT_EQ(testEngine.limits.moveOverhead, c.overhead) << c.words;
  }
  testEngine.limits.moveOverhead = 0;
}

// The strength options: a check takes true (and xboard's 1), the spins are
// held to their ranges. Run in order, each case starting from the one before.
TEST_F(UciSetoption, StrengthOptions) {
  const struct {
    const char* words;
    bool limit;
    int elo, skill;
  } cases[] = {
      {" name UCI_LimitStrength value true", true, STRENGTH_ELO_DEFAULT, SKILL_LEVEL_MAX},
      {" name UCI_Elo value 1234", true, 1234, SKILL_LEVEL_MAX},
      {" name UCI_Elo value 10", true, STRENGTH_ELO_MIN, SKILL_LEVEL_MAX},
      {" name UCI_Elo value 99999", true, STRENGTH_ELO_MAX, SKILL_LEVEL_MAX},
      {" name Skill Level value 7", true, STRENGTH_ELO_MAX, 7},
      {" name Skill Level value 21", true, STRENGTH_ELO_MAX, SKILL_LEVEL_MAX},
      {" name Skill Level value -1", true, STRENGTH_ELO_MAX, 0},
      {" name UCI_LimitStrength value false", false, STRENGTH_ELO_MAX, 0},
      {" name UCI_LimitStrength value TRUE", true, STRENGTH_ELO_MAX, 0},
      {" name UCI_LimitStrength value no", false, STRENGTH_ELO_MAX, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    CmdSetoption(testEngine, c.words);
    EXPECT_EQ(testEngine.settings.limitStrength, c.limit);
    EXPECT_EQ(testEngine.settings.uciElo, c.elo);
    EXPECT_EQ(testEngine.settings.skillLevel, c.skill);
  }
}

}  // namespace
