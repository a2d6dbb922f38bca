#include "movegen/perft.h"

#include <gtest/gtest.h>

#include "app/perft_command.h"
#include "core/position.h"
#include "core/snapshot.h"
#include "engine/session.h"
#include "eval/psq.h"
#include "movegen/epd.h"
#include "movegen/move_text.h"
#include "movegen/position_compare.h"
#include "search/clock.h"
#include "test_state.h"

namespace {

// Depths whose count stays within this run in the default test run, a few
// seconds in all under the sanitizers; tests/movegen/perft_deep.cpp runs
// every count.
constexpr uint64_t LEAF_BUDGET = 200000;

// Perft stores the sums into the current record first, as every caller of
// MakeMove does: the snapshot to compare with is taken after that.
void SaveBeforePerft(Position& pos, PositionSnapshot& s) {
  pos.stateStack[pos.ply].savedValOpn = pos.valOpn;
  pos.stateStack[pos.ply].savedValEnd = pos.valEnd;
  SavePosition(pos, s);
}

uint64_t Count(Worker& w, int depth) {
  w.nodes = 0;
  Perft(w.pos, depth, w.nodes);
  return w.nodes;
}

TEST(PerftSuite, IsReadWithItsCounts) {
  ASSERT_GE(PerftSuite().size(), 20u);
  for (const PerftCase& c : PerftSuite()) EXPECT_GE(c.counts.size(), 4u) << c.fen;
  EXPECT_EQ(PerftSuite()[0].counts[3], 197281u);
}

class PerftSuiteTest : public EngineTestWithParam<size_t> {};

TEST_P(PerftSuiteTest, CountsMatchAndThePositionIsLeftAsItWas) {
  const PerftCase& c = PerftSuite()[GetParam()];
  NewGame(testEngine, w, pos);
  SetFen(testEngine, pos, c.fen);
  PositionSnapshot before;
  SaveBeforePerft(pos, before);
  const int16_t opn = pos.valOpn, end = pos.valEnd;
  for (size_t depth = 1; depth <= c.counts.size() && c.counts[depth - 1] <= LEAF_BUDGET; depth++)
    EXPECT_EQ(Count(w, static_cast<int>(depth)), c.counts[depth - 1])
        << c.name << " depth " << depth;
  EXPECT_EQ(DifferenceText(pos, before), "") << c.name;
  EXPECT_EQ(pos.valOpn, opn);
  EXPECT_EQ(pos.valEnd, end);
}

INSTANTIATE_TEST_SUITE_P(Suite, PerftSuiteTest, ::testing::Range<size_t>(0, PerftSuite().size()));

TEST(Chess960PerftSuite, IsReadWithItsCounts) {
  ASSERT_GE(Chess960PerftSuite().size(), 20u);
  for (const PerftCase& c : Chess960PerftSuite()) EXPECT_GE(c.counts.size(), 4u) << c.fen;
}

// The Chess960 positions in a session that plays Chess960: every castling
// of standard chess's and the ones it never shows, the rights a capture on
// a rook's home square ends, and every move taken back to the position as
// it was, the castle set-up included.
class Chess960PerftTest : public EngineTestWithParam<size_t> {};

TEST_P(Chess960PerftTest, CountsMatchAndThePositionIsLeftAsItWas) {
  const PerftCase& c = Chess960PerftSuite()[GetParam()];
  testEngine.session.chess960 = true;
  NewGame(testEngine, w, pos);
  SetFen(testEngine, pos, c.fen);
  ASSERT_TRUE(pos.castleSetup.chess960);
  PositionSnapshot before;
  SaveBeforePerft(pos, before);
  for (size_t depth = 1; depth <= c.counts.size() && c.counts[depth - 1] <= LEAF_BUDGET; depth++)
    EXPECT_EQ(Count(w, static_cast<int>(depth)), c.counts[depth - 1])
        << c.name << " depth " << depth;
  EXPECT_EQ(DifferenceText(pos, before), "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Suite, Chess960PerftTest,
                         ::testing::Range<size_t>(0, Chess960PerftSuite().size()));

class PerftTest : public EngineTest {
 protected:
  void SetUp() override { NewGame(testEngine, w, pos); }
};

TEST_F(PerftTest, DepthZeroOrLessCountsNothing) {
  PositionSnapshot before;
  SaveBeforePerft(pos, before);
  for (int depth : {0, -1, -1000}) EXPECT_EQ(Count(w, depth), 0u) << depth;
  EXPECT_EQ(DifferenceText(pos, before), "");
}

// MakeMove needs a record above the current one: at the state stack's top
// the levels that would pass it count nothing instead of writing past it.
TEST_F(PerftTest, StopsAtTheTopOfTheStateStack) {
  for (int top : {STATE_PLY_MAX - 2, STATE_PLY_MAX - 1, STATE_PLY_MAX}) {
    NewGame(testEngine, w, pos);
    pos.stateStack[top] = pos.stateStack[0];
    pos.keyHistory[KEY_HISTORY_PLY0 + top] = pos.keyHistory[KEY_HISTORY_PLY0];
    pos.ply = top;
    PositionSnapshot before;
    SaveBeforePerft(pos, before);
    uint64_t expected2 = top == STATE_PLY_MAX - 2 ? 400 : 0;
    uint64_t expected1 = top <= STATE_PLY_MAX - 1 ? 20 : 0;
    EXPECT_EQ(Count(w, 2), expected2) << "ply " << top;
    EXPECT_EQ(Count(w, 1), expected1) << "ply " << top;
    EXPECT_EQ(Count(w, STATE_PLY_MAX + 10), 0u) << "ply " << top;
    EXPECT_EQ(DifferenceText(pos, before), "") << "ply " << top;
  }
  NewGame(testEngine, w, pos);
}

// No king for one side or both: that side is never in check, nothing reads
// past a table, and the position comes back whole.
TEST_F(PerftTest, PositionsWithoutKings) {
  struct Case {
    const char* fen;
    int depth;
    uint64_t count;
  };
  const Case cases[] = {
      {"8/8/8/8/8/8/8/8 w - - 0 1", 4, 0},
      {"8/8/8/8/8/8/8/8 b - - 0 1", 1, 0},
      {"8/8/8/3Q4/8/8/8/8 w - - 0 1", 1, 27},
      {"8/8/8/3Q4/8/8/8/8 w - - 0 1", 2, 0},  // Black cannot reply
      {"8/8/8/3q4/8/8/8/4K3 w - - 0 1", 1, 3},
      {"8/8/8/3q4/8/8/8/4K3 b - - 0 1", 1, 27},
  };
  for (const Case& c : cases) {
    SetFen(testEngine, pos, c.fen);
    PositionSnapshot before;
    SaveBeforePerft(pos, before);
    EXPECT_EQ(Count(w, c.depth), c.count) << c.fen;
    EXPECT_EQ(DifferenceText(pos, before), "") << c.fen;
  }
  // Deeper runs where kings are taken, pieces promote beside a missing king
  // and the list's last entry is no king.
  const char* deeper[] = {
      "K7/8/8/8/8/8/8/r7 b - - 0 1",      "8/1p4p1/8/3B4/8/8/1P4P1/8 w - - 0 1",
      "4k3/PP6/8/8/8/8/8/8 w - - 0 1",    "8/P6p/8/8/8/8/p6P/8 w - - 0 1",
      "4K3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "rq5Q/1P6/8/8/8/8/8/8 b - - 0 1",
  };
  for (const char* fen : deeper) {
    SetFen(testEngine, pos, fen);
    PositionSnapshot before;
    SaveBeforePerft(pos, before);
    Count(w, 4);
    EXPECT_EQ(DifferenceText(pos, before), "") << fen;
  }
}

// More pseudo-legal moves than 256 at the root, every one made and taken
// back.
TEST_F(PerftTest, ManyPromotedPieces) {
  SetFen(testEngine, pos, "QQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/kQQQQKQQ w - - 0 1");
  PositionSnapshot before;
  SaveBeforePerft(pos, before);
  Count(w, 2);
  EXPECT_EQ(DifferenceText(pos, before), "");
}

TEST_F(PerftTest, CommandCountsAndResetsTheDepthLimit) {
  struct Case {
    const char* text;
    uint64_t count;
  };
  const Case cases[] = {
      {" 3", 8902},
      {"", 0},
      {" 0", 0},
      {" -4", 0},
      {" many", 0},
      {" 2x", 400},
      // Deeper than the state stack: refused, nothing counted.
      {" 100", 0},
      {" 99999999999999999999", 0},
      {" -99999999999999999999", 0},
  };
  testEngine.game = pos;
  for (const Case& c : cases) {
    testEngine.limits.maxSearchDepth = 5;
    ::testing::internal::CaptureStdout();
    CmdPerft(testEngine, c.text);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("nodes = " + std::to_string(c.count) + "\n"), std::string::npos)
        << "perft" << c.text << ": " << printed;
    EXPECT_EQ(testEngine.limits.maxSearchDepth, DEFAULT_MAX_DEPTH) << "perft" << c.text;
  }
}

}  // namespace
