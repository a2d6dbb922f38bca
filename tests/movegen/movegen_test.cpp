#include "movegen/movegen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/position.h"
#include "engine/session.h"
#include "movegen/move_text.h"
#include "test_state.h"

namespace {

class MovegenTest : public EngineTest {
 protected:
  void SetUp() override { NewGame(testEngine, w, pos); }

  std::string All() {
    count = GenerateMoves(pos, list);
    return MovesText(pos, list, count);
  }
  std::string Captures() {
    count = GenerateCaptures(pos, list);
    return MovesText(pos, list, count);
  }
  std::string Castles() {
    int n = 0;
    GenerateCastles(pos, list, n);
    return MovesText(pos, list, n);
  }
  // The generated moves that carry all of the given flags.
  std::string WithFlags(unsigned flags) {
    std::string text;
    for (int k = 0; k < count; k++) {
      if ((MoveFlags(list[k]) & flags) != flags) continue;
      if (!text.empty()) text += ' ';
      text += MoveText(pos, list[k]);
    }
    return text;
  }

  MoveList list;
  int count = 0;
};

TEST_F(MovegenTest, InitialPositionInListOrder) {
  // NewGame's lists: pawns a2..h2, then the knights g1 and b1.
  EXPECT_EQ(All(),
            "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 "
            "g1h3 g1f3 b1c3 b1a3");
  EXPECT_EQ(count, 20);
  for (int k = 0; k < count; k++) {
    EXPECT_EQ(MoveFlags(list[k]), 0u);
    EXPECT_EQ(MoveScore(list[k]), 0u);
  }
  EXPECT_EQ(Captures(), "");
}

TEST_F(MovegenTest, BlackListCastlesFirstThenPawnsThenPieces) {
  // Scan-order list: the c7 pawn, the rooks a8 and h8, the king. Black
  // pawns take towards the first rank: s - 17 (b6) before s - 15 (d6).
  SetFen(testEngine, pos, "r3k2r/2p5/1P1P4/8/8/8/8/4K3 b kq - 0 1");
  EXPECT_EQ(All(),
            "e8g8 e8c8 c7b6 c7d6 c7c6 c7c5 a8b8 a8c8 a8d8 a8a7 a8a6 a8a5 a8a4 a8a3 a8a2 a8a1 "
            "h8g8 h8f8 h8h7 h8h6 h8h5 h8h4 h8h3 h8h2 h8h1 e8f8 e8d8 e8d7 e8e7 e8f7");
  EXPECT_EQ(MoveFlags(list[0]), MOVE_CASTLE_K);
  EXPECT_EQ(MoveFlags(list[1]), MOVE_CASTLE_Q);
  EXPECT_EQ(MoveIndex(list[0]), pos.kingIter[BLACK].index);
  EXPECT_EQ(WithFlags(MOVE_CAPTURE), "c7b6 c7d6");
  EXPECT_EQ(Captures(), "c7b6 c7d6");
}

TEST_F(MovegenTest, PromotionsInChoiceOrder) {
  struct Case {
    const char* fen;
    const char* all;
    const char* captures;
  };
  const Case cases[] = {
      // Both captures and the push, each for queen, knight, rook, bishop.
      {"1n1r4/2P5/8/8/8/8/8/K6k w - - 0 1",
       "c7d8q c7b8q c7c8q c7d8n c7b8n c7c8n c7d8r c7b8r c7c8r c7d8b c7b8b c7c8b "
       "a1b1 a1b2 a1a2",
       "c7d8q c7b8q c7c8q"},
      {"k7/8/8/8/8/8/5p2/4N1NK b - - 0 1",
       "f2e1q f2g1q f2f1q f2e1n f2g1n f2f1n f2e1r f2g1r f2f1r f2e1b f2g1b f2f1b "
       "a8b8 a8a7 a8b7",
       "f2e1q f2g1q f2f1q"},
      // A blocked push leaves the capture; a pawn on the edge file has one.
      {"rr5k/P7/8/8/8/8/8/7K w - - 0 1", "a7b8q a7b8n a7b8r a7b8b h1h2 h1g2 h1g1", "a7b8q"},
  };
  for (const Case& c : cases) {
    SetFen(testEngine, pos, c.fen);
    EXPECT_EQ(All(), c.all) << c.fen;
    for (int k = 0; k < count; k++) {
      if (MovePromo(list[k]) == PROMO_NONE) continue;
      bool capture = pos.board[MoveTo(list[k])] != EMPTY;
      EXPECT_EQ(MoveFlags(list[k]) & MOVE_CAPTURE, capture ? MOVE_CAPTURE : 0u) << c.fen;
    }
    EXPECT_EQ(Captures(), c.captures) << c.fen;
  }
}

TEST_F(MovegenTest, EnPassantForBothNeighboursOnly) {
  SetFen(testEngine, pos, "4k3/8/8/2PpP1P1/8/8/8/4K3 w - d6 0 1");
  EXPECT_EQ(All(), "c5c6 c5d6 e5e6 e5d6 g5g6 e1f1 e1f2 e1e2 e1d2 e1d1");
  EXPECT_EQ(WithFlags(MOVE_EN_PASSANT), "c5d6 e5d6");
  EXPECT_EQ(MoveFlags(list[1]), MOVE_CAPTURE | MOVE_EN_PASSANT);
  EXPECT_EQ(Captures(), "c5d6 e5d6");

  SetFen(testEngine, pos, "4k3/8/8/8/1pPp4/8/8/4K3 b - c3 0 1");
  All();
  EXPECT_EQ(WithFlags(MOVE_EN_PASSANT), "b4c3 d4c3");
  // Without the file nothing is taken en passant.
  SetFen(testEngine, pos, "4k3/8/8/8/1pPp4/8/8/4K3 b - - 0 1");
  All();
  EXPECT_EQ(WithFlags(MOVE_EN_PASSANT), "");
}

TEST_F(MovegenTest, CastlingOnlyWhenFullyLegal) {
  struct Case {
    const char* fen;
    const char* castles;
  };
  const Case cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1 e1c1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8 e8c8"},
      {"4k3/8/8/8/8/8/8/R3K2R w K - 0 1", "e1g1"},
      {"4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", "e1c1"},
      {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", ""},
      // Attacked squares on the king's path, and b1 which it does not cross.
      {"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1"},
      {"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1"},
      {"3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1"},
      {"2r1k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1"},
      {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1 e1c1"},
      {"4k3/8/8/8/8/8/6p1/R3K2R w KQ - 0 1", "e1c1"},
      {"r3k2r/8/8/8/8/8/8/4KR2 b kq - 0 1", "e8c8"},
      // In check: no castling at all.
      {"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", ""},
      {"r3k2r/8/8/8/8/8/3N4/4K3 b kq - 0 1", "e8g8 e8c8"},
      {"r3k2r/8/3N4/8/8/8/8/4K3 b kq - 0 1", ""},
      // Pieces between.
      {"4k3/8/8/8/8/8/8/RN2K1NR w KQ - 0 1", ""},
      {"4k3/8/8/8/8/8/8/R3KB1R w KQ - 0 1", "e1c1"},
      {"4k3/8/8/8/8/8/8/R2QK2R w KQ - 0 1", "e1g1"},
      // Two white kings: kingIter names the one on e8, which cannot castle.
      {"4K3/8/8/8/8/8/8/R3K2R w KQ - 0 1", ""},
  };
  // Chess960's rules give the same castlings where the kings and rooks
  // stand as in standard chess.
  for (const bool chess960 : {false, true}) {
    testEngine.session.chess960 = chess960;
    for (const Case& c : cases) {
      SetFen(testEngine, pos, c.fen);
      EXPECT_EQ(Castles(), c.castles) << c.fen << (chess960 ? " (Chess960)" : "");
      // Castling moves open the full list.
      std::string all = All();
      EXPECT_EQ(all.substr(0, std::string(c.castles).size()), c.castles) << c.fen;
    }
  }
}

// Chess960, each castling written as the king's move to its destination:
// every square either piece crosses or lands on empty but for the two, no
// square of the king's way attacked, and the rook's home no shield of the
// king's destination.
TEST_F(MovegenTest, Chess960CastlingOnlyWhenFullyLegal) {
  struct Case {
    const char* fen;
    const char* castles;
  };
  const Case cases[] = {
      // The king on its destination already, or on the rook's; a king on b1
      // moving right to castle queen-side; rooks on their destinations.
      {"r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R5KR w HAha - 0 1", "g1g1 g1c1"},
      {"r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R5KR b HAha - 0 1", "c8g8 c8c8"},
      {"1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1", "f1g1 f1c1"},
      {"rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w HAha - 0 1", "b1g1 b1c1"},
      {"3rkr2/pppppppp/8/8/8/8/PPPPPPPP/3RKR2 w FDfd - 0 1", "e1g1 e1c1"},
      // The rook's way blocked, the king's free.
      {"4k3/8/8/8/8/8/8/RN3K2 w A - 0 1", ""},
      // The king's destination attacked; the king in check; a square only
      // the rook crosses attacked.
      {"rk4r1/8/8/8/8/8/8/RK5R w HA - 0 1", "b1c1"},
      {"1r2k3/8/8/8/8/8/8/RK5R w HA - 0 1", ""},
      {"1r2k3/8/8/8/8/8/8/R5KR w HA - 0 1", "g1g1 g1c1"},
      // The b1 rook shields c1 from a queen or rook on a1, not from a knight.
      {"4k3/8/8/8/8/8/8/qR1K4 w B - 0 1", ""},
      {"4k3/8/8/8/8/8/8/rR2K3 w B - 0 1", ""},
      {"4k3/8/8/8/8/8/8/nR1K4 w B - 0 1", "d1c1"},
      {"4k3/8/8/8/8/8/8/1R1K4 w B - 0 1", "d1c1"},
      // An inner rook named by its file: the outer one is in the way.
      {"4k3/8/8/8/8/8/8/4K1RR w G - 0 1", "e1g1"},
      {"4k3/8/8/8/8/8/8/4KR1R w H - 0 1", ""},
  };
  testEngine.session.chess960 = true;
  for (const Case& c : cases) {
    SetFen(testEngine, pos, c.fen);
    EXPECT_EQ(Castles(), c.castles) << c.fen;
    std::string all = All();
    EXPECT_EQ(all.substr(0, std::string(c.castles).size()), c.castles) << c.fen;
  }
}

// Positions no game reaches can have more than 256 pseudo-legal moves; the
// list holds them all. Counts from an independent count by hand rules.
TEST_F(MovegenTest, ManyPromotedPiecesPastTwoHundredFiftySix) {
  struct Case {
    const char* fen;
    int moves;
  };
  const Case cases[] = {
      {"QQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/kQQQQKQQ w - - 0 1", 277},
      {"Kqqqqkqq/q6q/q6q/q6q/q6q/q6q/q6q/qqqqqqqq b - - 0 1", 277},
  };
  for (const Case& c : cases) {
    SetFen(testEngine, pos, c.fen);
    EXPECT_EQ(GenerateMoves(pos, list), c.moves) << c.fen;
    EXPECT_EQ(GenerateCaptures(pos, list), 3) << c.fen;
  }
  // Every listed piece at its busiest cannot pass the list's size.
  EXPECT_GE(MAX_MOVES, PieceList::MAX_PIECES * QUEEN_MOVES_MAX + CASTLES_MAX);
}

TEST_F(MovegenTest, PositionsWithoutKings) {
  SetFen(testEngine, pos, "8/8/8/8/8/8/8/8 w - - 0 1");
  EXPECT_EQ(All(), "");
  EXPECT_EQ(Captures(), "");
  EXPECT_EQ(Castles(), "");
  SetFen(testEngine, pos, "8/8/8/8/8/8/8/8 b - - 0 1");
  EXPECT_EQ(All(), "");
  SetFen(testEngine, pos, "8/8/8/3Q4/8/8/8/8 w - - 0 1");
  All();
  EXPECT_EQ(count, 27);
  SetFen(testEngine, pos, "8/8/8/3Q4/8/8/8/8 b - - 0 1");
  EXPECT_EQ(All(), "");
}

}  // namespace
