#include "eval/psq.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/hand_moves.h"
#include "core/make_move.h"
#include "core/position.h"
#include "engine/session.h"
#include "test_state.h"

namespace {

constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class PsqTest : public EngineTest {
 protected:
  void SetUp() override { NewGame(testEngine, w, pos); }
};

// Sums worked out by hand from the tables (a black piece reads its row
// mirrored), kings on e1/e8 cancelling.
TEST_F(PsqTest, SumsFromScratch) {
  const struct {
    const char* fen;
    int16_t opening, endgame;
  } cases[] = {
      {START_FEN, 0, 0},
      {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", 100 + 20, 125 + 20},
      {"4k3/R7/8/8/8/8/8/4K3 w - - 0 1", 600 + 5, 600 - 5},
      {"4k3/8/8/8/8/8/r7/4K3 w - - 0 1", -(600 + 5), -(600 - 5)},
      // Knight a1 against a black pawn on b6 (read on White's b3 row).
      {"4k3/8/1p6/8/8/8/8/N3K3 w - - 0 1", (395 - 50) - (100 - 5), (395 - 90) - (125 - 5)},
      // 64 queens: 76800 plus the table totals, wrapped to 16 bits.
      {"QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ w - - 0 1",
       76800 - 280 - 65536, 76800 - 210 - 65536},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    EXPECT_EQ(pos.valOpn, c.opening);
    EXPECT_EQ(pos.valEnd, c.endgame);
  }
}

// What one move adds to the sums, from White's side, checked against the
// recomputation too.
TEST_F(PsqTest, FastUpdateOfOneMove) {
  const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
  const struct {
    const char* fen;
    const char* move;
    unsigned flags;
    int dOpn, dEnd;
  } cases[] = {
      {START_FEN, "e2e4", 0, 40, 40},
      {castles, "e1g1", MOVE_CASTLE_K, 30, -30},
      {castles, "e1c1", MOVE_CASTLE_Q, 15, -15},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", MOVE_CASTLE_K, -30, 30},
      // The pawn taken en passant is valued on d5, not on d6.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", MOVE_CAPTURE | MOVE_EN_PASSANT, 125, 150},
      // Queen on b8 for the pawn on a7, plus the black rook taken on b8.
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8", MOVE_CAPTURE | PROMO_QUEEN, 1640, 1615},
      {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1", PROMO_KNIGHT, -195, -130},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.move);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    const int16_t opening = pos.valOpn, endgame = pos.valEnd;
    const Move move = HandMove(pos, c.move, c.flags);
    ASSERT_NE(MoveIndex(move), 0);
    pos.stateStack[pos.ply].savedValOpn = pos.valOpn;
    pos.stateStack[pos.ply].savedValEnd = pos.valEnd;
    MakeMove(pos, move);
    FastEvalUpdate(pos, move);
    EXPECT_EQ(pos.valOpn, opening + c.dOpn);
    EXPECT_EQ(pos.valEnd, endgame + c.dEnd);
    const int16_t fastOpn = pos.valOpn, fastEnd = pos.valEnd;
    ComputeEvalSums(pos);
    EXPECT_EQ(fastOpn, pos.valOpn);
    EXPECT_EQ(fastEnd, pos.valEnd);
    UnmakeMove(pos, move);
    EXPECT_EQ(pos.valOpn, opening);
    EXPECT_EQ(pos.valEnd, endgame);
  }
}

TEST_F(PsqTest, KingDistanceOfEverySquarePair) {
  for (int a = 0; a <= SQ_H8; a++) {
    for (int b = 0; b <= SQ_H8; b++) {
      if (!OnBoard(a) || !OnBoard(b)) continue;
      int steps = std::max(std::abs(FileOf(a) - FileOf(b)), std::abs(RankOf(a) - RankOf(b)));
      ASSERT_EQ(kingDistance[std::abs(a - b)], steps) << a << " " << b;
    }
  }
  EXPECT_EQ(kingDistance[SQ_H8 - SQ_A1], 7);
  EXPECT_EQ(kingDistance[0], 0);
}

}  // namespace
