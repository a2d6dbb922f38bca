#include "movegen/see.h"

#include <gtest/gtest.h>

#include <string>

#include "core/make_move.h"
#include "core/position.h"
#include "core/same_position.h"
#include "core/snapshot.h"
#include "engine/session.h"
#include "eval/psq.h"
#include "test_state.h"

namespace {

using LeastValuableAttackerTest = EngineTest;

Square Named(const char* name) { return MakeSquare(name[0] - 'a', name[1] - '1'); }

// The side to move's piece on the text's first square, moving to its second.
Move ListedMove(const Position& pos, const char* text, unsigned flags) {
  const Square from = Named(text);
  const PieceList& list = pos.pieceLists[pos.wtm];
  int i = list.First();
  while (i != 0 && list.square[i] != from) i = list.next[i];
  EXPECT_NE(i, 0) << "no piece of the side to move on " << text;
  return MakeMoveWord(Named(text + 2), i, flags);
}

constexpr unsigned C = MOVE_CAPTURE;

struct SeeCase {
  const char* what;
  const char* fen;
  const char* move;
  unsigned flags;
  int value;
};

const SeeCase SEE_CASES[] = {
    {"pawn takes an undefended knight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", C, 40},
    {"queen takes a pawn defended by a pawn", "4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", C,
     -110},
    {"black queen takes a pawn defended by a pawn", "3qk3/8/8/8/3P4/4P3/8/4K3 b - - 0 1", "d8d4", C,
     -110},
    {"knight takes a pawn defended by a pawn", "4k3/8/2p5/3p4/8/4N3/8/4K3 w - - 0 1", "e3d5", C,
     -30},
    {"...with a rook behind the knight's square", "4k3/8/2p5/3p4/8/4N3/8/3RK3 w - - 0 1", "e3d5", C,
     -20},
    {"rook takes a knight defended by a pawn", "4k3/8/2p5/3n4/8/8/8/3RK3 w - - 0 1", "d1d5", C,
     -20},
    {"knight takes a knight defended by a knight, rook behind",
     "4k3/8/5n2/3n4/8/4N3/8/3RK3 w - - 0 1", "e3d5", C, 40},
    {"pawn takes a knight defended by a queen, pawn supported",
     "3qk3/8/8/3n4/2P1P3/8/8/4K3 w - - 0 1", "e4d5", C, 150},
    {"queen takes a queen defended by a rook, rook behind", "3rk3/8/8/Q2q4/8/8/8/3RK3 w - - 0 1",
     "a5d5", C, 60},
    {"king takes a defended pawn", "4k3/8/8/8/2p5/3p4/4K3/8 w - - 0 1", "e2d3", C, 15000},
    {"king takes an undefended pawn", "4k3/8/8/8/8/3p4/4K3/8 w - - 0 1", "e2d3", C, 10},
    {"king steps onto an attacked square", "4k3/8/8/8/2p5/8/4K3/8 w - - 0 1", "e2d3", 0, 15000},
    {"a king's recapture is never answered", "8/8/4k3/3p4/8/4N3/8/3RK3 w - - 0 1", "e3d5", C, -30},
    {"en passant with no recapture", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6",
     C | MOVE_EN_PASSANT, 0},
    {"rook behind a rook joins after the front one", "3rk3/8/8/3n4/8/8/3R4/3RK3 w - - 0 1", "d2d5",
     C, 40},
    {"bishop behind the queen joins the exchange", "4k3/8/8/3p4/2p5/1Q6/B7/4K3 w - - 0 1", "b3c4",
     C, -100},
    {"quiet move onto an undefended square", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a5", 0, 0},
    {"quiet move onto a square a pawn guards", "4k3/8/1p6/8/8/8/8/R3K3 w - - 0 1", "a1a5", 0, -60},
    {"in a position without kings", "8/8/8/3p4/8/4N3/8/8 w - - 0 1", "e3d5", C, 10},
    // Black's 33rd piece, the queen on h8, is past its list: it neither
    // recaptures nor counts, though it stands on the board.
    {"a piece beyond its list's capacity takes no part",
     "rrrrrr1q/pppppp2/pppppp2/pppppp2/k6n/pppppp2/8/4K2R w - - 0 1", "h1h4", C, 40},
};

class SeeTest : public EngineTestWithParam<SeeCase> {
 protected:
  void SetUp() override { NewGame(testEngine, w, pos); }
};

TEST_P(SeeTest, ValueAndPositionRestored) {
  const SeeCase& c = GetParam();
  ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen)) << c.fen;
  PositionSnapshot before;
  SavePosition(pos, before);
  const Move move = ListedMove(pos, c.move, c.flags);
  EXPECT_EQ(SeeMove(pos, move), c.value) << c.what;
  EXPECT_TRUE(PositionIs(pos, before)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Exchanges, SeeTest, ::testing::ValuesIn(SEE_CASES));

TEST_F(LeastValuableAttackerTest, PawnFirstThenListOrder) {
  NewGame(testEngine, w, pos);
  // Black to move, so White's attackers of d5 are asked for: the pawn on c4
  // before the knight, the knight before the rook and queen.
  ASSERT_TRUE(SetupPosition(testEngine, pos, "4k3/8/8/3p4/2P5/4N3/8/Q2RK3 b - - 0 1"));
  const PieceList& white = pos.pieceLists[WHITE];
  const Square d5 = Named("d5");
  int a = LeastValuableAttacker(pos, d5);
  ASSERT_NE(a, 0);
  EXPECT_EQ(white.square[a], Named("c4"));

  // With the pawn taken out, the knight; with both out, the rook ahead of
  // the queen, whose diagonal a1-d4 does not reach d5.
  PositionSnapshot before;
  SavePosition(pos, before);
  pos.board[Named("c4")] = EMPTY;
  pos.pieceLists[WHITE].Unlink(a);
  a = LeastValuableAttacker(pos, d5);
  EXPECT_EQ(white.square[a], Named("e3"));
  pos.board[Named("e3")] = EMPTY;
  pos.pieceLists[WHITE].Unlink(a);
  a = LeastValuableAttacker(pos, d5);
  EXPECT_EQ(white.square[a], Named("d1"));
  RestorePosition(pos, before);

  // Nothing of Black's attacks h4.
  pos.wtm = WHITE;
  EXPECT_EQ(LeastValuableAttacker(pos, Named("h4")), 0);
  pos.wtm = BLACK;
}

TEST_F(LeastValuableAttackerTest, PromotedPieceComesAfterTheRook) {
  // The new knight goes just before the king in the list, so the rook on
  // a1 is found first for a6, though the knight is worth less.
  NewGame(testEngine, w, pos);
  ASSERT_TRUE(SetupPosition(testEngine, pos, "4k3/1P6/8/8/8/8/8/R3K3 w - - 0 1"));
  const Move promotion = ListedMove(pos, "b7b8", PROMO_KNIGHT);
  pos.stateStack[pos.ply].savedValOpn = pos.valOpn;
  pos.stateStack[pos.ply].savedValEnd = pos.valEnd;
  MakeMove(pos, promotion);
  const int a = LeastValuableAttacker(pos, Named("a6"));
  EXPECT_EQ(pos.pieceLists[WHITE].square[a], Named("a1"));
  // d7 only the knight reaches.
  const int n = LeastValuableAttacker(pos, Named("d7"));
  EXPECT_EQ(pos.pieceLists[WHITE].square[n], Named("b8"));
  UnmakeMove(pos, promotion);
  EXPECT_TRUE(PositionIsConsistent(pos));
}

}  // namespace
