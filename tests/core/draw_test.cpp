#include "core/draw.h"

#include <gtest/gtest.h>

#include "core/position.h"
#include "core/zobrist.h"
#include "engine/session.h"
#include "test_state.h"

namespace {

using Draw = EngineTest;

struct MaterialCase {
  const char* fen;
  bool draw;
};

TEST_F(Draw, DeadMaterialAndTheFiftyMoveCount) {
  const MaterialCase cases[] = {
      {"8/8/8/4k3/8/8/8/4K3 w - - 0 1", true},      // kings only
      {"8/8/8/4k3/8/8/8/4KN2 w - - 0 1", true},     // knight against bare king
      {"8/8/8/4kb2/8/8/8/4K3 b - - 0 1", true},     // bishop against bare king
      {"8/8/8/4kn2/8/8/8/4KB2 w - - 0 1", true},    // a minor each
      {"8/8/8/4k3/8/8/8/4KR2 w - - 0 1", false},    // rook
      {"8/8/8/4k3/8/8/8/3NKN2 w - - 0 1", false},   // two knights
      {"8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", false},   // pawn
      {"8/8/8/4k3/8/8/8/3QK3 w - - 100 1", false},  // 100 half-moves: not yet
      {"8/8/8/4k3/8/8/8/3QK3 w - - 101 1", true},   // 101: drawn by count
      {"8/8/8/4k3/8/8/8/3QK3 w - - 102 1", false},  // only exactly 101
  };
  for (const MaterialCase& c : cases) {
    SCOPED_TRACE(c.fen);
    NewGame(testEngine, w, pos);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    EXPECT_EQ(IsDraw(pos), c.draw);
  }
}

// Fakes a line of game plies by hand: each ply records the key it leaves
// in the slot of the next ply, as making a move does.
class RepetitionTest : public EngineTest {
 protected:
  void SetUp() override {
    NewGame(testEngine, w, pos);
    ASSERT_TRUE(SetupPosition(testEngine, pos, "8/8/8/4k3/8/8/8/3QK3 w - - 0 1"));
  }
  void Play(uint64_t newKey) {
    pos.ply++;
    pos.keyHistory[KEY_HISTORY_PLY0 + pos.ply] = pos.hashKey;
    pos.hashKey = newKey;
    pos.reversibleMoves++;
  }
};

TEST_F(RepetitionTest, FourPliesOutAndBackRepeat) {
  const uint64_t start = pos.hashKey;
  Play(1);
  Play(2);
  Play(3);
  EXPECT_FALSE(IsRepetition(pos));
  Play(start);
  EXPECT_TRUE(IsRepetition(pos));
}

TEST_F(RepetitionTest, NothingBeforeTheSetUpOrAcrossAReset) {
  const uint64_t start = pos.hashKey;
  // The key in the history below the set-up must never be looked at.
  pos.keyHistory[KEY_HISTORY_PLY0 - 3] = 3;
  Play(1);
  Play(2);
  Play(3);
  Play(start);
  pos.reversibleMoves = 3;  // a pawn move three plies ago
  EXPECT_FALSE(IsRepetition(pos));
  pos.reversibleMoves = 4;
  pos.ply = 0;  // the same four plies as game moves already shifted away
  pos.hashKey = 3;
  EXPECT_FALSE(IsRepetition(pos));
}

TEST_F(RepetitionTest, OddDistancesAreNeverCompared) {
  Play(1);
  Play(2);
  Play(3);
  Play(4);
  Play(2);  // same key as three plies back, other side to move
  EXPECT_FALSE(IsRepetition(pos));
}

}  // namespace
