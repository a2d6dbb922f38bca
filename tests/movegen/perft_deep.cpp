// Every count of the perft suites, up to a few hundred million leaves per
// position: Release builds only.
#include <gtest/gtest.h>

#include "engine/session.h"
#include "movegen/epd.h"
#include "movegen/move_text.h"
#include "movegen/perft.h"
#include "search/clock.h"
#include "test_state.h"

namespace {

class PerftDeepTest : public EngineTestWithParam<size_t> {};

TEST_P(PerftDeepTest, EveryCountMatches) {
#ifndef NDEBUG
  GTEST_SKIP() << "deep counts run in Release builds only";
#endif
  const PerftCase& c = PerftSuite()[GetParam()];
  NewGame(testEngine, w, pos);
  SetFen(testEngine, pos, c.fen);
  for (size_t depth = 1; depth <= c.counts.size(); depth++) {
    w.nodes = 0;
    Perft(pos, static_cast<int>(depth), w.nodes);
    EXPECT_EQ(w.nodes, c.counts[depth - 1]) << c.name << " depth " << depth;
  }
}

INSTANTIATE_TEST_SUITE_P(Suite, PerftDeepTest, ::testing::Range<size_t>(0, PerftSuite().size()));

class Chess960PerftDeepTest : public EngineTestWithParam<size_t> {};

TEST_P(Chess960PerftDeepTest, EveryCountMatches) {
#ifndef NDEBUG
  GTEST_SKIP() << "deep counts run in Release builds only";
#endif
  const PerftCase& c = Chess960PerftSuite()[GetParam()];
  testEngine.session.chess960 = true;
  NewGame(testEngine, w, pos);
  SetFen(testEngine, pos, c.fen);
  for (size_t depth = 1; depth <= c.counts.size(); depth++) {
    w.nodes = 0;
    Perft(pos, static_cast<int>(depth), w.nodes);
    EXPECT_EQ(w.nodes, c.counts[depth - 1]) << c.name << " depth " << depth;
  }
}

INSTANTIATE_TEST_SUITE_P(Suite, Chess960PerftDeepTest,
                         ::testing::Range<size_t>(0, Chess960PerftSuite().size()));

}  // namespace
