// The positional terms one at a time: what each adds to the running sums.
#include "eval/terms.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/position.h"
#include "engine/session.h"
#include "eval/eval.h"
#include "eval/psq.h"
#include "test_state.h"

namespace {

// What one term adds to valOpn/valEnd (White minus Black), the sums put
// back afterwards.
struct Delta {
  int opn, end;
};

// A term that adds its colour's part to the running sums.
using Term = std::function<void(Position&, int)>;

struct TermCase {
  const char* fen;
  int colour;
  int opn, end;  // the colour's own term; Black's is subtracted from the sums
};

class TermTest : public EngineTest {
 protected:
  void SetUp() override { NewGame(testEngine, w, pos); }

  Delta TermDelta(const Term& term, int colour) {
    int16_t opn = pos.valOpn, end = pos.valEnd;
    term(pos, colour);
    Delta d{pos.valOpn - opn, pos.valEnd - end};
    pos.valOpn = opn;
    pos.valEnd = end;
    return d;
  }

  void ExpectTerm(const Term& term, const TermCase& c) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    Delta d = TermDelta(term, c.colour);
    int sign = c.colour == WHITE ? 1 : -1;
    EXPECT_EQ(d.opn, sign * c.opn);
    EXPECT_EQ(d.end, sign * c.end);
  }
};

TEST_F(TermTest, PawnStructureChargesFilesAndPaysPassers) {
  const TermCase cases[] = {
      // Doubled isolated pawns cost once for the file, however many stand on it.
      {"4k3/3p4/8/8/8/4P3/4P3/4K3 w - - 0 1", WHITE, -15, -55},
      {"4k3/3p4/8/8/4P3/4P3/4P3/4K3 w - - 0 1", WHITE, -15, -55},
      // Single isolated, blocked from passing by the e-pawns beside it.
      {"4k3/3p4/8/8/8/4P3/4P3/4K3 w - - 0 1", BLACK, -10, -10},
      // Doubled with a neighbour: -1/-4; the f-pawn is a passer on rank 3.
      {"4k3/3p4/8/8/8/4PP2/4P3/4K3 w - - 0 1", WHITE, -1 - 4, -4 + 16},
      // A passer on e6: +64 endgame, -16 opening; the king on d7 stops it.
      {"8/3k4/4P3/8/8/8/8/K7 w - - 0 1", WHITE, -10 - 16, -10 + 64},
      // Black's king too far: a further 5 * 120 + 350 in both sums.
      {"k7/8/4P3/8/8/8/8/K7 w - - 0 1", WHITE, -26 + 950, 54 + 950},
      // With a black piece left the race is not counted.
      {"k7/8/4P3/8/8/8/8/K6n w - - 0 1", WHITE, -26, 54},
      // b8 is three moves from e8: in time only with Black to move.
      {"1k6/8/4P3/8/8/8/8/K7 w - - 0 1", WHITE, -26 + 950, 54 + 950},
      {"1k6/8/4P3/8/8/8/8/K7 b - - 0 1", WHITE, -26, 54},
      // Our own king in front of the pawn costs it a move.
      {"k7/3K4/8/4P3/8/8/8/8 w - - 0 1", WHITE, -10 - 12 + 830, -10 + 48 + 830},
      {"k7/4K3/8/4P3/8/8/8/8 w - - 0 1", WHITE, -10 - 12, -10 + 48},
      // From its start rank the pawn needs only five moves: h2 is six away.
      {"8/8/8/8/8/8/4P2k/K7 w - - 0 1", WHITE, -10 + 470, -10 + 470},
      // Black's passers count from Black's side: d3 is its rank 6.
      {"7K/8/8/8/8/3p4/8/k7 b - - 0 1", BLACK, -10 - 16 + 950, -10 + 64 + 950},
      // Level enemy pawns do not stop a passer; both sides get one.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", WHITE, -10 - 12, -10 + 48},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", BLACK, -10 - 8, -10 + 32},
  };
  for (const TermCase& c : cases)
    ExpectTerm([this](Position& p, int us) { PawnStructure(p, w.pawnCache, us); }, c);
}

TEST_F(TermTest, KingShelterGradesTheSquaresInFront) {
  struct ShelterCase {
    const char* fen;
    int colour, shelter;
  };
  const ShelterCase cases[] = {
      {"4k3/8/8/8/8/8/5PPP/6K1 w - - 0 1", WHITE, 0},
      {"4k3/8/8/8/8/7P/5PP1/6K1 w - - 0 1", WHITE, 1},
      {"4k3/8/8/8/8/8/5PP1/6K1 w - - 0 1", WHITE, 3},
      {"4k3/8/8/8/8/6P1/5P1P/6K1 w - - 0 1", WHITE, 2},
      {"4k3/8/8/8/8/8/5P1P/6K1 w - - 0 1", WHITE, 6},
      {"4k3/8/8/8/8/8/6P1/6K1 w - - 0 1", WHITE, 5},
      {"4k3/8/8/8/8/5P2/6P1/6K1 w - - 0 1", WHITE, 3},
      {"4k3/8/8/8/8/6P1/7P/6K1 w - - 0 1", WHITE, 3},
      {"4k3/8/8/8/8/8/7P/6K1 w - - 0 1", WHITE, 7},
      {"4k3/8/8/8/8/5PPP/8/6K1 w - - 0 1", WHITE, 3},
      {"4k3/8/8/8/8/5PP1/8/6K1 w - - 0 1", WHITE, 5},
      {"4k3/8/8/8/8/8/8/6K1 w - - 0 1", WHITE, 7},
      // Any piece of ours covers; the edge files look one file inwards.
      {"4k3/8/8/8/8/8/5PNB/6K1 w - - 0 1", WHITE, 0},
      {"4k3/8/8/8/8/8/5PPP/7K w - - 0 1", WHITE, 0},
      {"4k3/8/8/8/8/8/PPP5/K7 w - - 0 1", WHITE, 0},
      {"4k3/8/8/8/8/8/1PP5/K7 w - - 0 1", WHITE, 3},
      // No room for two rows in front: the worst grade.
      {"4k2K/8/8/8/8/8/8/8 w - - 0 1", WHITE, 7},
      {"6k1/5ppp/8/8/8/8/8/4K3 w - - 0 1", BLACK, 0},
      {"8/8/8/8/8/8/1k6/4K3 w - - 0 1", BLACK, 7},
  };
  for (const ShelterCase& c : cases) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    EXPECT_EQ(KingShelter(pos, c.colour), c.shelter);
  }
}

TEST_F(TermTest, KingSafetyWeighsShelterCentreAndAttackers) {
  const TermCase cases[] = {
      // Castling rights left: only the central king counts.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", WHITE, -75, 0},
      // Too little material to attack: nothing, whatever the shelter.
      {"r5k1/8/8/8/8/8/8/4K3 w - - 0 1", WHITE, 0, 0},
      {"rb4k1/8/8/8/8/8/8/3K4 w - - 0 1", WHITE, 0, 0},
      // Perfect shelter: weight / 3. A lone queen three files off: 30 / 2.
      {"4k3/8/8/8/6q1/8/5PPP/6K1 w - - 0 1", WHITE, 4 - 15, 0},
      // Two squares away a queen weighs 2: 30 * 4 / 2.
      {"4k3/8/8/8/8/6q1/5PPP/6K1 w - - 0 1", WHITE, 4 - 60, 0},
      // Queen (2) and knight (1) close: 30 * 9, not halved.
      {"4k3/8/8/8/8/6qn/5PPP/6K1 w - - 0 1", WHITE, 16 / 3 - 270, 0},
      // Pieces further than three squares off do not count.
      {"q3k3/8/8/8/8/8/5PPP/6K1 w - - 0 1", WHITE, 4, 0},
      // No cover at all: 12 * (1 - 7) / 3; on the d-file another -75.
      {"q3k3/8/8/8/8/8/8/6K1 w - - 0 1", WHITE, -24, 0},
      {"q3k3/8/8/8/8/8/8/3K4 w - - 0 1", WHITE, -24 - 75, 0},
      // 13 * (1 - 2) / 3 truncates towards zero: -4, not -5.
      {"q3k3/p7/8/8/8/6P1/5P1P/6K1 w - - 0 1", WHITE, -4, 0},
      // Black's king, attacked by a white rook and queen.
      {"6k1/5ppp/8/8/8/8/8/R2QK3 b - - 0 1", BLACK, 18 / 3, 0},
      {"6k1/5ppp/6Q1/8/8/8/8/R3K3 b - - 0 1", BLACK, 6 - 60, 0},
  };
  for (const TermCase& c : cases) ExpectTerm(KingSafety, c);
}

TEST_F(TermTest, TrappedRookNeedsKingRookAndPawnInPlace) {
  const TermCase cases[] = {
      {"4k3/8/8/8/8/8/7P/6KR w - - 0 1", WHITE, -250, 0},
      {"4k3/8/8/8/8/8/7P/5K1R w - - 0 1", WHITE, -250, 0},
      {"4k3/8/8/8/8/8/6P1/5KR1 w - - 0 1", WHITE, -250, 0},
      {"4k3/8/8/8/8/8/P7/RK6 w - - 0 1", WHITE, -250, 0},
      {"4k3/8/8/8/8/8/P7/R1K5 w - - 0 1", WHITE, -250, 0},
      {"4k3/8/8/8/8/8/1P6/1RK5 w - - 0 1", WHITE, -250, 0},
      // Any pawn on the rook's file keeps it in, however far up.
      {"4k3/7P/8/8/8/8/8/6KR w - - 0 1", WHITE, -250, 0},
      {"6kr/7p/8/8/8/8/8/4K3 b - - 0 1", BLACK, -250, 0},
      {"1rk5/1p6/8/8/8/8/8/4K3 b - - 0 1", BLACK, -250, 0},
      // Not trapped: no pawn on the rook's file, or the wrong pieces.
      {"4k3/8/8/8/8/8/6P1/6KR w - - 0 1", WHITE, 0, 0},
      {"4k3/8/8/8/8/8/6PP/6RK w - - 0 1", WHITE, 0, 0},
      {"4k3/8/8/8/8/8/7P/6Kr w - - 0 1", WHITE, 0, 0},
      {"6kr/7p/8/8/8/8/8/4K3 b - - 0 1", WHITE, 0, 0},
  };
  for (const TermCase& c : cases) ExpectTerm(TrappedRook, c);
}

TEST_F(TermTest, IsPassedFileLooksOnlyInFrontOnThreeFiles) {
  struct PassedCase {
    const char* fen;
    int file, side;
    bool passed;
  };
  const PassedCase cases[] = {
      {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", 4, WHITE, true},  // level: not in front
      {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", 3, BLACK, true},
      {"4k3/3p4/8/4P3/8/8/8/4K3 w - - 0 1", 4, WHITE, false},  // in front, beside
      {"4k3/4p3/8/4P3/8/8/8/4K3 w - - 0 1", 4, WHITE, false},  // in front, same file
      {"4k3/8/8/4P3/3p4/8/8/4K3 w - - 0 1", 4, WHITE, true},   // behind
      {"4k3/2p5/8/4P3/8/8/8/4K3 w - - 0 1", 4, WHITE, true},   // two files off
      // A file without own pawns passes only with no enemy pawn near it.
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 4, WHITE, true},
      {"4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", 4, WHITE, false},
      // The edge files see only one neighbour.
      {"4k3/8/8/P7/8/8/8/4K3 w - - 0 1", 0, WHITE, true},
      {"4k3/1p6/8/P7/8/8/8/4K3 w - - 0 1", 0, WHITE, false},
      {"4k3/6p1/8/7P/8/8/8/4K3 w - - 0 1", 7, WHITE, false},
      {"4k3/8/8/8/7p/8/6P1/4K3 b - - 0 1", 7, BLACK, false},  // g2 is in its way
      {"4k3/8/8/6P1/7p/8/8/4K3 b - - 0 1", 7, BLACK, true},
  };
  for (const PassedCase& c : cases) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    EXPECT_EQ(IsPassedFile(pos, c.file, c.side), c.passed) << "file " << c.file;
  }
}

}  // namespace
