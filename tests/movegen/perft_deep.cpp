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

// Every depth of the case's counts, in standard chess or Chess960.
void CheckCounts(Engine& engine, Worker& w, Position& pos, const PerftCase& c, bool chess960) {
  engine.session.chess960 = chess960;
  NewGame(engine, w, pos);
  SetFen(engine, pos, c.fen);
  for (size_t depth = 1; depth <= c.counts.size(); depth++) {
    w.nodes = 0;
    Perft(pos, static_cast<int>(depth), w.nodes);
    EXPECT_EQ(w.nodes, c.counts[depth - 1]) << c.name << " depth " << depth;
  }
}

TEST_P(PerftDeepTest, EveryCountMatches) {
#ifndef NDEBUG
  GTEST_SKIP() << "deep counts run in Release builds only";
#endif
  CheckCounts(testEngine, w, pos, PerftSuite()[GetParam()], false);
}

INSTANTIATE_TEST_SUITE_P(Suite, PerftDeepTest, ::testing::Range<size_t>(0, PerftSuite().size()));

class Chess960PerftDeepTest : public EngineTestWithParam<size_t> {};

TEST_P(Chess960PerftDeepTest, EveryCountMatches) {
#ifndef NDEBUG
  GTEST_SKIP() << "deep counts run in Release builds only";
#endif
  CheckCounts(testEngine, w, pos, Chess960PerftSuite()[GetParam()], true);
}

INSTANTIATE_TEST_SUITE_P(Suite, Chess960PerftDeepTest,
                         ::testing::Range<size_t>(0, Chess960PerftSuite().size()));

}  // namespace
