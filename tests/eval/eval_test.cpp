// The whole evaluation: values that follow by hand from the terms, the
// fifty-move scaling, the lone-minor draw, colour symmetry, and set-ups
// no game reaches.
#include "eval/eval.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "core/fen.h"
#include "core/position.h"
#include "engine/session.h"
#include "eval/psq.h"
#include "test_state.h"

namespace {

// The same position with the colours exchanged: board flipped top to
// bottom, letters' case swapped, side to move and castling rights swapped.
std::string MirrorFen(const std::string& fen) {
  std::istringstream in(fen);
  std::string boardField, side, castling, ep, rest;
  in >> boardField >> side >> castling >> ep;
  std::getline(in, rest);
  std::string flipped;
  size_t end = boardField.size();
  while (true) {
    size_t slash = boardField.rfind('/', end - 1);
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string rank = boardField.substr(start, end - start);
    for (char& ch : rank)
      ch = std::isupper(static_cast<unsigned char>(ch)) ? std::tolower(ch) : std::toupper(ch);
    flipped += rank;
    if (slash == std::string::npos) break;
    flipped += '/';
    end = slash;
  }
  std::string rights;
  for (char want : std::string("KQkq"))
    for (char ch : castling)
      if (ch == (std::isupper(static_cast<unsigned char>(want)) ? std::tolower(want)
                                                                : std::toupper(want)))
        rights += want;
  if (rights.empty()) rights = "-";
  if (ep != "-") ep[1] = static_cast<char>('1' + '8' - ep[1]);
  return flipped + (side == "w" ? " b " : " w ") + rights + " " + ep + rest;
}

class EvalTest : public EngineTest {
 protected:
  void SetUp() override { NewGame(testEngine, w, pos); }
  void TearDown() override { pos.ply = 0; }
};

TEST_F(EvalTest, MirrorFenSwapsColoursAndFlipsTheBoard) {
  EXPECT_EQ(MirrorFen("r3k2r/pp6/8/3pP3/8/8/6PP/R3K1R1 w Qk d6 7 20"),
            "r3k1r1/6pp/8/8/3Pp3/8/PP6/R3K2R b Kq d3 7 20");
}

// Each value follows from the sums of the pieces and the terms by hand.
TEST_F(EvalTest, ValuesFollowFromTheTerms) {
  struct Case {
    const char* fen;
    int eval;  // for the side not to move
  };
  const Case cases[] = {
      // The central kings' -75 with castling rights cancel.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
      // e2-e4 is worth 40 in both sums; phase 66 blends 40 with 40.
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", 40},
      // King and minor piece against king: drawn wherever the kings stand.
      {"8/8/3k4/8/8/8/8/4KB2 w - - 0 1", 0},
      {"7k/8/8/8/8/8/8/N6K b - - 0 1", 0},
      {"4kn2/8/8/8/8/8/8/4K3 w - - 0 1", 0},
      // With a pawn added it is played out: sums 495 / 425, the isolated
      // pawn -10 / -10, phase 3: (70 * 3 + 415 * 80) / 80.
      {"8/8/3k4/8/8/8/4P3/4KB2 w - - 0 1", -417},
      // Pawn endings have phase 0: the endgame sum alone. An unstoppable
      // passer on e6: 155 - 10 + 64 + 950.
      {"k7/8/4P3/8/8/8/8/K7 w - - 0 1", -1159},
      {"1k6/8/4P3/8/8/8/8/K7 w - - 0 1", -1144},
      // The same with Black to move: the king is in time. 140 - 10 + 64.
      {"1k6/8/4P3/8/8/8/8/K7 b - - 0 1", 194},
      // Doubled isolated e-pawns -55 once, Black's isolated d-pawn -10.
      {"4k3/3p4/8/8/8/4P3/4P3/4K3 w - - 0 1", -(125 - 55 + 10)},
      // Trapped rook: sums 735 / 700, plus -260 / -10, phase 5.
      {"4k3/8/8/8/8/8/7P/6KR w - - 0 1", -676},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    int16_t opn = pos.valOpn, end = pos.valEnd;
    EXPECT_EQ(Eval(pos, w.pawnCache), c.eval);
    // The terms are added to the running sums for the moment only.
    EXPECT_EQ(pos.valOpn, opn);
    EXPECT_EQ(pos.valEnd, end);
  }
}

TEST_F(EvalTest, FiftyMoveCounterScalesTowardsZero) {
  struct Case {
    const char* fen;
    int eval;
  };
  const Case cases[] = {
      // Rook and king against king: 600 in both sums, phase 5.
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", -600},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 50 1", -600 * 51 / 101},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 100 1", -600 / 101},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 101 1", 0},
      // A clock past the limit (a FEN from a long game) stays at 0; it
      // must not turn the score over.
      {"4k3/8/8/8/8/8/8/R3K3 w - - 150 1", 0},
      {"4k3/8/8/8/8/8/8/R3K3 b - - 65535 1", 0},
      // Both sums scale before the blend: 485 / 415 become 244 / 209.
      {"8/8/3k4/8/8/8/4P3/4KB2 w - - 50 1", -((35 * 3 + 209 * 80) / 80)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    int16_t opn = pos.valOpn, end = pos.valEnd;
    EXPECT_EQ(Eval(pos, w.pawnCache), c.eval);
    EXPECT_EQ(pos.valOpn, opn);
    EXPECT_EQ(pos.valEnd, end);
  }
}

// Reversible moves made inside the search (clock not above the ply) are
// left to the repetition test and do not scale.
TEST_F(EvalTest, FiftyMoveScalingOnlyForRunsFromBeforeTheRoot) {
  ASSERT_TRUE(SetupPosition(testEngine, pos, "4k3/8/8/8/8/8/8/R3K3 w - - 50 1"));
  for (int p : {49, 50}) pos.stateStack[p] = pos.stateStack[0];
  pos.ply = 50;
  EXPECT_EQ(Eval(pos, w.pawnCache), -600);
  pos.ply = 49;
  EXPECT_EQ(Eval(pos, w.pawnCache), -600 * 51 / 101);
}

TEST_F(EvalTest, ColourMirroredPositionsScoreAlike) {
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r1bq1rk1/pp2bppp/2n2n2/3p4/3P4/2NBPN2/PP3PPP/R2QK2R w KQ - 3 9",
      "r4rk1/ppp2ppp/8/3q4/8/5N2/PPP2PPP/R2Q1RK1 b - - 0 14",
      "rn1qkbnr/ppp1pppp/8/3p4/8/5N2/PPPPPPPP/RNBQ1KR1 w kq - 4 5",
      "2kr3r/ppp5/8/8/8/8/PP4PP/1RK3KR w - - 0 1",
      "8/8/1k6/8/8/8/4P3/K7 b - - 0 1",
      "8/p4k2/1p6/2P5/6P1/8/5K2/8 w - - 0 40",
      "4k3/3p4/8/8/4P3/4P3/4P3/4K3 w - - 0 1",
      "8/5k2/8/3R4/8/8/2K5/8 w - - 70 90",
      "8/5k2/3p4/3R4/8/8/2K5/8 b - - 130 90",
      "8/8/3k4/8/8/8/4P3/4KB2 w - - 33 1",
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
      "qqqqkqqq/8/8/8/8/8/8/QQQNKQQQ w - - 0 1",
      // No kings, or no pieces at all for one side.
      "8/pppppppp/8/8/8/8/PPPPPPPP/8 w - - 0 1",
      "8/8/8/8/8/8/4P3/4K3 b - - 0 1",
  };
  for (const char* fen : fens) {
    SCOPED_TRACE(fen);
    ASSERT_TRUE(SetupPosition(testEngine, pos, fen));
    int16_t opn = pos.valOpn, end = pos.valEnd;
    int score = Eval(pos, w.pawnCache);
    std::string mirrored = MirrorFen(fen);
    SCOPED_TRACE(mirrored);
    ASSERT_TRUE(SetupPosition(testEngine, pos, mirrored.c_str()));
    EXPECT_EQ(pos.valOpn, -opn);
    EXPECT_EQ(pos.valEnd, -end);
    EXPECT_EQ(Eval(pos, w.pawnCache), score);
  }
}

// Set-ups no game reaches: no kings, no pieces, more pieces than the lists
// hold. The evaluation must stay inside its tables and restore the sums.
TEST_F(EvalTest, BrokenSetUpsStayInsideTheTables) {
  const char* fens[] = {
      "8/8/8/8/8/8/8/8 w - - 0 1",
      "8/pppppppp/8/8/8/8/PPPPPPPP/8 b - - 0 1",
      "8/2p5/8/3P4/8/8/8/2Q5 w - - 0 1",
      "3k4/4p3/8/8/8/8/2PP4/8 w - - 200 1",
      // One side without any piece, facing a queen.
      "4k3/8/8/8/8/8/8/q7 w - - 0 1",
      "Q3K3/8/8/8/8/8/8/8 b - - 0 1",
      // Forty queens: the king does not fit in the list.
      "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/8/8/k6K w - - 0 1",
      "qqqqqqqk/qqqqqqqq/qqqqqqqq/qqqqqqqq/qqqqqqqq/8/P7/K7 b - - 0 1",
      "rrrrrrrr/pppppppp/pppppppp/pppppppp/PPPPPPPP/PPPPPPPP/PPPPPPPP/KRRRRRRR w - - 0 1",
  };
  for (const char* fen : fens) {
    SCOPED_TRACE(fen);
    ASSERT_TRUE(SetupPosition(testEngine, pos, fen));
    // The list sentinel's square means nothing; it must not pass for a king.
    pos.pieceLists[BLACK].square[0] = pos.pieceLists[WHITE].square[0] = 0xFF;
    int16_t opn = pos.valOpn, end = pos.valEnd;
    Eval(pos, w.pawnCache);
    EXPECT_EQ(pos.valOpn, opn);
    EXPECT_EQ(pos.valEnd, end);
    for (int side = 0; side < 2; side++)
      for (int file = -1; file <= 8; file++) IsPassedFile(pos, file, side);
  }
  ASSERT_TRUE(SetupPosition(testEngine, pos, "8/8/8/8/8/8/8/8 w - - 0 1"));
  EXPECT_EQ(Eval(pos, w.pawnCache), 0);
}

}  // namespace
