#include "core/game_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/draw.h"
#include "core/snapshot.h"
#include "core/zobrist.h"
#include "engine/session.h"
#include "eval/psq.h"
#include "protocol/move_input.h"
#include "same_position.h"
#include "test_state.h"

namespace {

using TakeBackGameMoves = EngineTest;

// A take-back leaves the engine exactly where the game stood: board, lists,
// records, keys, repetition history, counters and evaluation sums, after
// captures, castling, promotion and a repetition alike.
TEST_F(TakeBackGameMoves, RestoresEachEarlierPositionExactly) {
  struct Case {
    const char* fen;  // nullptr: the initial position
    std::vector<const char*> moves;
  };
  const Case cases[] = {
      {nullptr, {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "e2e4", "f6e4"}},
      {"r3k2r/P7/8/8/8/8/8/R3K2R w KQkq - 3 40", {"e1g1", "e8c8", "a7a8q", "c8d7", "a8d8", "d7d8"}},
  };
  for (const Case& c : cases) {
    NewGame(testEngine, w, pos);
    if (c.fen) {
      ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    }
    std::vector<PositionSnapshot> before(c.moves.size());
    std::vector<int16_t> opening, endgame;
    for (size_t i = 0; i < c.moves.size(); i++) {
      // Listing the legal moves writes the key slots above the game's
      // (scratch for the search); the game move lists them the same way.
      FindLegalMove(pos, c.moves[i]);
      SavePosition(pos, before[i]);
      opening.push_back(pos.valOpn);
      endgame.push_back(pos.valEnd);
      ASSERT_TRUE(ParseMoveText(testEngine, pos, c.moves[i])) << c.moves[i];
    }
    for (size_t i = c.moves.size(); i-- > 0;) {
      SCOPED_TRACE(c.moves[i]);
      ASSERT_EQ(testEngine.record.TakeBack(pos, 1), 1);
      EXPECT_TRUE(PositionIs(pos, before[i]));
      EXPECT_EQ(pos.valOpn, opening[i]);
      EXPECT_EQ(pos.valEnd, endgame[i]);
    }
    EXPECT_EQ(testEngine.record.TakeBack(pos, 2), 0);  // nothing left: nothing happens
  }
}

TEST_F(TakeBackGameMoves, ARepetitionTakenBackIsNoLongerOne) {
  NewGame(testEngine, w, pos);
  for (const char* move : {"g1f3", "g8f6", "f3g1", "f6g8"})
    ASSERT_TRUE(ParseMoveText(testEngine, pos, move));
  ASSERT_TRUE(ParseMoveText(testEngine, pos, "g1f3"));
  EXPECT_TRUE(IsRepetition(pos));
  EXPECT_EQ(testEngine.record.TakeBack(pos, 1), 1);
  ASSERT_TRUE(ParseMoveText(testEngine, pos, "b1c3"));
  EXPECT_FALSE(IsRepetition(pos));
  EXPECT_EQ(pos.gameMoves, 5);
}

TEST_F(TakeBackGameMoves, ASetUpOrANewGameStartsAFreshRecord) {
  NewGame(testEngine, w, pos);
  ASSERT_TRUE(ParseMoveText(testEngine, pos, "e2e4"));
  ASSERT_TRUE(SetupPosition(testEngine, pos, "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"));
  EXPECT_EQ(testEngine.record.TakeBack(pos, 1), 0);
  ASSERT_TRUE(ParseMoveText(testEngine, pos, "e2e4"));
  NewGame(testEngine, w, pos);
  EXPECT_EQ(testEngine.record.TakeBack(pos, 1), 0);
  // A rejected set-up keeps the game, and its record with it.
  ASSERT_TRUE(ParseMoveText(testEngine, pos, "e2e4"));
  EXPECT_FALSE(SetupPosition(testEngine, pos, "not a position"));
  EXPECT_EQ(testEngine.record.TakeBack(pos, 1), 1);
}

}  // namespace
