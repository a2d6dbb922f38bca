// The check a move gives, told from the move, against the full attack test,
// on the ways a move can check: directly, by uncovering a slider, by a
// second piece (castling, en passant, promotion), and not at all because the
// line stays covered.
#include "movegen/gives_check.h"

#include <gtest/gtest.h>

#include <string>

#include "core/make_move.h"
#include "core/position.h"
#include "movegen/attacks.h"
#include "movegen/move_text.h"
#include "movegen/movegen.h"
#include "test_state.h"

namespace {

using EveryPieceListedTest = EngineTest;

struct CheckCase {
  const char* fen;
  const char* move;
  bool checks;
};

const CheckCase CASES[] = {
    {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", true},  // rook along the rank
    {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a7", false},
    {"4k3/8/3P4/8/8/8/8/4K3 w - - 0 1", "d6d7", true},  // pawn from below
    {"4k3/8/8/8/8/8/7P/4K3 w - - 0 1", "h2h3", false},
    {"7k/8/6P1/8/8/8/8/4K3 w - - 0 1", "g6g7", true},  // pawn beside the edge
    {"4K3/8/8/8/8/8/3p4/k7 b - - 0 1", "d2d1q", false},
    {"8/8/8/8/8/3p4/8/4K2k b - - 0 1", "d3d2", true},        // pawn from above
    {"4k3/8/8/8/2N5/8/8/4K3 w - - 0 1", "c4d6", true},       // knight
    {"4k3/4N3/8/8/8/8/8/4R1K1 w - - 0 1", "e7c6", true},     // uncovered rook
    {"4k3/4N3/4p3/8/8/8/8/4R1K1 w - - 0 1", "e7c6", false},  // the line stays shut
    {"4k3/8/8/8/1B6/8/8/Q3K3 w - - 0 1", "b4c5", false},     // moves off a dead line
    {"k7/8/8/8/4B3/8/8/7Q w - - 0 1", "e4f5", true},         // uncovered queen, diagonal
    {"4k3/8/8/8/4P3/8/8/4RK2 w - - 0 1", "e4e5", false},     // moves along the line
    {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", true},        // castling rook
    {"1k6/8/8/8/2Pp4/8/8/1K1R4 b - c3 0 1", "d4c3", false},  // en passant
    {"8/8/8/k1pP3R/8/8/8/4K3 w - c6 0 1", "d5c6", true},     // both pawns off the rank
    {"3k4/8/8/2pP4/8/8/8/3RK3 w - c6 0 1", "d5c6", true},    // en passant uncovers
    {"3k4/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", true},      // promotion
    {"3k4/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8n", false},
    {"8/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", false},  // no king to check
};

class GivesCheckTest : public EngineTestWithParam<CheckCase> {
 protected:
  void SetUp() override { NewGame(testEngine, w, pos); }
};

TEST_P(GivesCheckTest, AgreesWithTheAttackTest) {
  const CheckCase& c = GetParam();
  SetFen(testEngine, pos, c.fen);
  MoveList list;
  const int count = GenerateMoves(pos, list);
  Move move = MOVE_NONE;
  for (int k = 0; k < count; k++)
    if (MoveText(pos, list[k]) == c.move) move = list[k];
  ASSERT_NE(move, MOVE_NONE) << c.fen << " has no move " << c.move;
  MakeMove(pos, move);
  EXPECT_EQ(SideToMoveInCheck(pos), c.checks) << c.fen << " " << c.move;
  EXPECT_EQ(MoveGaveCheck(pos, move), c.checks) << c.fen << " " << c.move;
  UnmakeMove(pos, move);
}

INSTANTIATE_TEST_SUITE_P(Moves, GivesCheckTest, ::testing::ValuesIn(CASES));

TEST_F(EveryPieceListedTest, FalseOnlyWhenAColourOutgrowsItsList) {
  NewGame(testEngine, w, pos);
  SetFen(testEngine, pos, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  EXPECT_TRUE(EveryPieceListed(pos));
  // 33 white pieces: one more than a list holds.
  SetFen(testEngine, pos, "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/Q7/8/8/k6K w - - 0 1");
  EXPECT_FALSE(EveryPieceListed(pos));
}

}  // namespace
