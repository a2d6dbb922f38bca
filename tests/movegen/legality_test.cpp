// MoveIsLegal on real moves: made, tested and taken back.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/make_move.h"
#include "core/position.h"
#include "engine/session.h"
#include "movegen/attacks.h"
#include "movegen/move_text.h"
#include "movegen/movegen.h"
#include "test_state.h"

namespace {

class LegalityTest : public EngineTest {
 protected:
  void SetUp() override { NewGame(testEngine, w, pos); }
};

// Each move is found by its text, made, tested and taken back, as perft and
// the search do, with fullTest = whether the mover was in check.
TEST_F(LegalityTest, MoveIsLegalAfterTheMove) {
  struct Case {
    const char* fen;
    const char* move;
    bool legal;
  };
  const Case cases[] = {
      // King steps: into a pawn's attack, beside it, next to the other king.
      {"4k3/8/8/8/8/3p4/8/4K3 w - - 0 1", "e1e2", false},
      {"4k3/8/8/8/8/3p4/8/4K3 w - - 0 1", "e1f2", true},
      {"8/8/8/8/8/4k3/8/4K3 w - - 0 1", "e1e2", false},
      // Pins: a knight cannot move; a rook may slide along the pin or take
      // the pinner, not leave the line.
      {"4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1", "e2c3", false},
      {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2e5", true},
      {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2e8", true},
      {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2d2", false},
      {"6k1/8/8/b7/8/8/3B4/4K3 w - - 0 1", "d2e3", false},
      {"6k1/8/8/b7/8/8/3B4/4K3 w - - 0 1", "d2c3", true},
      // En passant that opens the a3-e7 diagonal through the taken pawn's
      // square, and the same capture with nothing on the diagonal.
      {"4k3/4b3/8/2pP4/8/K7/8/8 w - c6 0 1", "d5c6", false},
      {"4k3/8/4b3/2pP4/8/K7/8/8 w - c6 0 1", "d5c6", true},
      // In check: only moves that meet the check.
      {"4r1k1/8/8/8/8/8/3R4/4K3 w - - 0 1", "d2e2", true},
      {"4r1k1/8/8/8/8/8/3R4/4K3 w - - 0 1", "d2d3", false},
      {"4r1k1/8/8/8/8/8/3R4/4K3 w - - 0 1", "e1e2", false},
      {"4r1k1/8/8/8/8/8/3R4/4K3 w - - 0 1", "e1d1", true},
      // A side without a king cannot leave it attacked.
      {"4k3/8/8/3Q4/8/8/8/4r3 w - - 0 1", "d5a8", true},
  };
  for (const Case& c : cases) {
    SetFen(testEngine, pos, c.fen);
    MoveList list;
    int count = GenerateMoves(pos, list);
    const Move* found =
        std::find_if(list, list + count, [&](Move m) { return MoveText(pos, m) == c.move; });
    ASSERT_NE(found, list + count) << c.fen << " " << c.move;
    int king = KingSquareOf(pos, pos.wtm);
    bool inCheck = king != NO_KING_SQUARE && Attacked(pos, king, 1 - pos.wtm);
    MakeMove(pos, *found);
    EXPECT_EQ(MoveIsLegal(pos, *found, inCheck), c.legal) << c.fen << " " << c.move;
    UnmakeMove(pos, *found);
  }
}

}  // namespace
