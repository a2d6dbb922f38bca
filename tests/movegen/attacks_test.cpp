#include "movegen/attacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/position.h"
#include "engine/session.h"
#include "movegen/move_text.h"
#include "test_state.h"

namespace {

int Sign(int x) { return (x > 0) - (x < 0); }

// Whether a piece of this type on from attacks to on an empty board, from
// file and rank alone.
bool Reaches(PieceType type, int from, int to) {
  int df = FileOf(to) - FileOf(from), dr = RankOf(to) - RankOf(from);
  int adf = std::abs(df), adr = std::abs(dr);
  bool straight = (df == 0) != (dr == 0);
  bool diagonal = adf == adr && adf != 0;
  switch (type) {
    case KING: return adf <= 1 && adr <= 1 && (adf | adr) != 0;
    case QUEEN: return straight || diagonal;
    case ROOK: return straight;
    case BISHOP: return diagonal;
    case KNIGHT: return (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
    default: return false;
  }
}

// Attack by scanning the whole board, independent of the lists and tables.
bool AttackedByScan(const Position& pos, int target, int side) {
  for (int from = 0; from < BOARD_CELLS; from++) {
    if (!OnBoard(from) || pos.board[from] == EMPTY || ColourOf(pos.board[from]) != side) continue;
    PieceType type = TypeOf(pos.board[from]);
    int df = FileOf(target) - FileOf(from), dr = RankOf(target) - RankOf(from);
    if (type == PAWN) {
      if (std::abs(df) == 1 && dr == (side == WHITE ? 1 : -1)) return true;
      continue;
    }
    if (!Reaches(type, from, target)) continue;
    if (type == KING || type == KNIGHT) return true;
    int step = Sign(df) + RANK_STEP * Sign(dr);
    int sq = from + step;
    while (sq != target && pos.board[sq] == EMPTY) sq += step;
    if (sq == target) return true;
  }
  return false;
}

class AttacksTest : public EngineTest {
 protected:
  void SetUp() override { NewGame(testEngine, w, pos); }
};

TEST_F(AttacksTest, DifferenceTablesMatchTheGeometryOfEverySquarePair) {
  for (int from = 0; from < 0x78; from++) {
    for (int to = 0; to < 0x78; to++) {
      if (!OnBoard(from) || !OnBoard(to) || from == to) continue;
      uint8_t expected = 0;
      for (PieceType type = KING; type <= KNIGHT; type++)
        if (Reaches(type, from, to)) expected |= AttackBit(type);
      int d = to - from + DIFF_OFFSET;
      ASSERT_EQ(attackMask[d], expected) << SquareText(from) << "-" << SquareText(to);
      int df = FileOf(to) - FileOf(from), dr = RankOf(to) - RankOf(from);
      bool line = (expected & AttackBit(QUEEN)) != 0;
      EXPECT_EQ(rayStep[d], line ? Sign(df) + RANK_STEP * Sign(dr) : 0);
      EXPECT_EQ(rayLength[d], line ? std::max(std::abs(df), std::abs(dr)) : 0);
    }
  }
  // Calling it again changes nothing.
  uint8_t before[DIFF_TABLE_SIZE];
  std::copy(attackMask, attackMask + DIFF_TABLE_SIZE, before);
  InitAttackTables();
  EXPECT_TRUE(std::equal(attackMask, attackMask + DIFF_TABLE_SIZE, before));
}

TEST_F(AttacksTest, PathClearLooksOnlyStrictlyBetween) {
  SetFen(testEngine, pos, "4k3/8/8/8/8/8/8/R2n3K w - - 0 1");
  EXPECT_TRUE(PathClear(pos, SQ_A1, MakeSquare(3, 0)));   // blocker is the target
  EXPECT_FALSE(PathClear(pos, SQ_A1, MakeSquare(4, 0)));  // d1 in between
  EXPECT_FALSE(PathClear(pos, MakeSquare(4, 0), SQ_A1));  // either direction
  EXPECT_TRUE(PathClear(pos, SQ_A1, MakeSquare(1, 0)));   // neighbours
  EXPECT_TRUE(PathClear(pos, SQ_A1, SQ_A8));
  EXPECT_TRUE(PathClear(pos, SQ_A1, MakeSquare(2, 1)));  // no common line
}

// Every square, both sides, in positions of all kinds: the tables and the
// list walk agree with a plain scan of the board.
TEST_F(AttacksTest, AttackedAgreesWithABoardScan) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "QQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/kQQQQKQQ w - - 0 1",
      "8/1p4p1/8/3B4/8/8/1P4P1/8 w - - 0 1",  // no kings
      "8/8/8/8/8/8/8/8 w - - 0 1",
  };
  for (const char* fen : fens) {
    SetFen(testEngine, pos, fen);
    for (int sq = 0; sq < 0x78; sq++) {
      if (!OnBoard(sq)) continue;
      for (int side : {BLACK, WHITE})
        ASSERT_EQ(Attacked(pos, sq, side), AttackedByScan(pos, sq, side))
            << fen << " square " << SquareText(sq) << " side " << side;
    }
  }
}

TEST_F(AttacksTest, AttackedEdgeCases) {
  struct Case {
    const char* fen;
    const char* square;
    int side;
    bool attacked;
  };
  const Case cases[] = {
      // The attacking side's own king, with nothing else near.
      {"8/8/8/4k3/8/8/8/K7 w - - 0 1", "d4", BLACK, true},
      {"8/8/8/4k3/8/8/8/K7 w - - 0 1", "c3", BLACK, false},
      {"8/8/8/4k3/8/8/8/K7 w - - 0 1", "b2", WHITE, true},
      // Pawns take diagonally forward, never straight ahead or backwards.
      {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "d4", BLACK, true},
      {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "f4", BLACK, true},
      {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "e4", BLACK, false},
      {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "d6", BLACK, false},
      {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", "d5", WHITE, true},
      {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", "f5", WHITE, true},
      {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", "e5", WHITE, false},
      // Pawns on the edge files do not wrap round.
      {"4k3/8/8/8/P7/8/8/4K3 w - - 0 1", "h4", WHITE, false},
      {"4k3/8/8/7p/8/8/8/4K3 w - - 0 1", "a4", BLACK, false},
      // Blocked sliders, by either colour; a rook behind a rook.
      {"4k3/8/8/8/R7/8/8/R3K3 w - - 0 1", "a3", WHITE, true},
      {"4k3/8/8/8/R7/8/8/R3K3 w - - 0 1", "a8", WHITE, true},
      {"4k3/8/8/8/r7/8/8/R3K3 w - - 0 1", "a8", WHITE, false},
      {"4k3/8/8/8/r7/8/8/R3K3 w - - 0 1", "a4", WHITE, true},
      {"4k3/8/8/3N4/8/8/B7/4K3 w - - 0 1", "g8", WHITE, false},
      // First- and last-rank targets next to the pawn tests' range limits.
      {"4k3/8/8/8/8/8/1P6/4K3 w - - 0 1", "a1", WHITE, false},
      {"6k1/8/8/8/8/8/8/4K3 w - - 0 1", "h8", BLACK, true},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "h8", BLACK, false},
  };
  for (const Case& c : cases) {
    SetFen(testEngine, pos, c.fen);
    int sq = MakeSquare(c.square[0] - 'a', c.square[1] - '1');
    EXPECT_EQ(Attacked(pos, sq, c.side), c.attacked) << c.fen << " " << c.square;
  }
}

TEST_F(AttacksTest, OffBoardSquaresAreAttackedByNobody) {
  SetFen(testEngine, pos, "qqqqqqqq/8/8/8/8/8/8/QQQQQQQQ w - - 0 1");
  for (int sq = 0; sq < 256; sq++) {
    if (OnBoard(sq)) continue;
    EXPECT_FALSE(Attacked(pos, sq, WHITE)) << sq;
    EXPECT_FALSE(Attacked(pos, sq, BLACK)) << sq;
  }
}

// Side to move Black: the white king on e1 looks back through a vacated
// square for a black slider.
TEST_F(AttacksTest, LineSafeFindsOnlyTheSliderOfTheLine) {
  struct Case {
    const char* fen;
    const char* origin;
    int lineKind;
    bool safe;
  };
  const Case cases[] = {
      {"4r1k1/8/8/8/8/8/8/4K3 b - - 0 1", "e4", LINE_ORTHOGONAL, false},
      {"4q1k1/8/8/8/8/8/8/4K3 b - - 0 1", "e4", LINE_ORTHOGONAL, false},
      {"4b1k1/8/8/8/8/8/8/4K3 b - - 0 1", "e4", LINE_ORTHOGONAL, true},
      {"4r1k1/8/8/4n3/8/8/8/4K3 b - - 0 1", "e4", LINE_ORTHOGONAL, true},
      {"4R1k1/8/8/8/8/8/8/4K3 b - - 0 1", "e4", LINE_ORTHOGONAL, true},
      {"6k1/8/8/b7/8/8/8/4K3 b - - 0 1", "c3", LINE_DIAGONAL, false},
      {"6k1/8/8/r7/8/8/8/4K3 b - - 0 1", "c3", LINE_DIAGONAL, true},
      {"6k1/8/8/8/8/8/8/4K3 b - - 0 1", "d1", LINE_ORTHOGONAL, true},  // runs off
  };
  for (const Case& c : cases) {
    SetFen(testEngine, pos, c.fen);
    int origin = MakeSquare(c.origin[0] - 'a', c.origin[1] - '1');
    EXPECT_EQ(LineSafe(pos, origin, SQ_E1, c.lineKind), c.safe) << c.fen;
  }
}

// White to move: the squares a move other than the king's must reach, as
// squares in text from a1 on; "all" for none found, "" for a double check.
TEST_F(AttacksTest, CheckEndingTargetsAreTheCheckerAndItsLine) {
  struct Case {
    const char* fen;
    const char* targets;
  };
  const Case cases[] = {
      {"4r1k1/8/8/8/8/8/8/4K3 w - - 0 1", "e2 e3 e4 e5 e6 e7 e8"},
      {"6k1/8/8/b7/8/8/8/4K3 w - - 0 1", "d2 c3 b4 a5"},
      {"6k1/8/8/8/8/8/8/3rK3 w - - 0 1", "d1"},  // a neighbour: nothing between
      {"6k1/8/8/8/8/3n4/8/4K3 w - - 0 1", "d3"},
      {"6k1/8/8/8/8/8/3p4/4K3 w - - 0 1", "d2"},
      {"6k1/8/8/8/8/8/5p2/4K3 w - - 0 1", "f2"},
      // The rook's line is blocked: only the knight checks.
      {"4r1k1/8/8/8/4B3/3n4/8/4K3 w - - 0 1", "d3"},
      {"4r1k1/8/8/8/8/3n4/8/4K3 w - - 0 1", ""},  // double check
      {"6k1/8/8/8/8/8/8/4K3 w - - 0 1", "all"},
  };
  for (const Case& c : cases) {
    SetFen(testEngine, pos, c.fen);
    const Bitboard targets = CheckEndingTargets(pos, SQ_E1, BLACK);
    std::string text;
    if (targets == ALL_SQUARES) {
      text = "all";
    } else {
      for (int sq = 0; sq < BOARD_CELLS; sq++) {
        if (!OnBoard(sq) || !(targets & SquareBit(sq))) continue;
        if (!text.empty()) text += ' ';
        text += static_cast<char>('a' + FileOf(sq));
        text += static_cast<char>('1' + RankOf(sq));
      }
    }
    EXPECT_EQ(text, c.targets) << c.fen;
  }
}

TEST_F(AttacksTest, KingSquareOfASideWithoutAKing) {
  EXPECT_EQ(KingSquareOf(pos, WHITE), SQ_E1);
  EXPECT_EQ(KingSquareOf(pos, BLACK), SQ_E8);
  SetFen(testEngine, pos, "8/8/8/8/8/8/8/8 w - - 0 1");
  EXPECT_EQ(KingSquareOf(pos, WHITE), NO_KING_SQUARE);
  EXPECT_EQ(KingSquareOf(pos, BLACK), NO_KING_SQUARE);
  // The last entry is then the most valuable piece, not a king.
  SetFen(testEngine, pos, "3qk3/8/8/8/8/8/8/3Q4 w - - 0 1");
  EXPECT_EQ(KingSquareOf(pos, WHITE), NO_KING_SQUARE);
  EXPECT_EQ(KingSquareOf(pos, BLACK), SQ_E8);
}

}  // namespace
