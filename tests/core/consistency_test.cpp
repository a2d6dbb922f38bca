// The whole-position check accepts every state the engine reaches, also from
// set-ups no game reaches, and still reports a king entry gone astray.
#include "core/consistency.h"

#include <gtest/gtest.h>

#include <string>

#include "core/hand_moves.h"
#include "core/make_move.h"
#include "core/position.h"
#include "engine/session.h"
#include "test_state.h"

namespace {

using ConsistencyTest = EngineTest;

// The piece at the king entry is taken: the entry is unlinked like any
// captured one and is no longer the last.
TEST_F(ConsistencyTest, KingEntryTakenInBrokenSetUps) {
  struct Case {
    const char* fen;
    const char* capture;
  };
  const Case cases[] = {
      // White without a king: its queen, the king entry, is taken (found by
      // the command fuzzer as a game move).
      {"6k1/5Q2/8/8/8/8/8/8 b - - 0 1", "g8f7"},
      // Black's king left in check with White to move.
      {"4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1", "e7e8"},
  };
  NewGame(testEngine, w, pos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    const Move move = HandMove(pos, c.capture, MOVE_CAPTURE);
    ASSERT_NE(MoveIndex(move), 0u);
    MakeMove(pos, move);
    std::string why;
    EXPECT_TRUE(PositionIsConsistent(pos, &why)) << why;
    UnmakeMove(pos, move);
    EXPECT_TRUE(PositionIsConsistent(pos, &why)) << why;
  }
}

TEST_F(ConsistencyTest, KingEntryOnAnotherLinkedEntryIsReported) {
  NewGame(testEngine, w, pos);
  ASSERT_TRUE(SetupPosition(testEngine, pos, "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1"));
  pos.kingIter[WHITE].index = static_cast<uint8_t>(pos.pieceLists[WHITE].First());  // the queen
  std::string why;
  EXPECT_FALSE(PositionIsConsistent(pos, &why));
  EXPECT_EQ(why, "white list: king entry is not the last entry");
  SetKingIters(pos);
}

// A capture finds its victim's entry through squareEntry: naming another
// entry there, or one on a piece beyond the list's capacity, is reported.
TEST_F(ConsistencyTest, SquareEntryAstrayIsReported) {
  NewGame(testEngine, w, pos);
  ASSERT_TRUE(SetupPosition(testEngine, pos, "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1"));
  const Square a1 = MakeSquare(0, 0);
  std::string why;
  ASSERT_TRUE(PositionIsConsistent(pos, &why)) << why;
  pos.squareEntry[a1] = static_cast<uint8_t>(pos.pieceLists[WHITE].Last());  // the king's entry
  EXPECT_FALSE(PositionIsConsistent(pos, &why));
  EXPECT_EQ(why, "white piece on a1: square index disagrees with the list");
  IndexSquareEntries(pos);
  EXPECT_TRUE(PositionIsConsistent(pos, &why)) << why;
}

// The generators read the occupancy sets instead of the board: a square
// missing from its colour's set, one set on an empty square or in the other
// colour's set, is reported.
TEST_F(ConsistencyTest, OccupancyAstrayIsReported) {
  struct Case {
    int colour;
    const char* square;
    const char* why;
  };
  const Case cases[] = {
      {WHITE, "a1", "white occupancy disagrees with the board"},  // the white queen's
      {WHITE, "d4", "white occupancy disagrees with the board"},  // empty
      {BLACK, "a1", "black occupancy disagrees with the board"},  // White's piece
      {BLACK, "e8", "black occupancy disagrees with the board"},  // the black king's
  };
  NewGame(testEngine, w, pos);
  ASSERT_TRUE(SetupPosition(testEngine, pos, "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.square);
    const Square sq = MakeSquare(c.square[0] - 'a', c.square[1] - '1');
    std::string why;
    pos.occupancy[c.colour] ^= SquareBit(sq);
    EXPECT_FALSE(PositionIsConsistent(pos, &why));
    EXPECT_EQ(why, c.why);
    ComputeOccupancy(pos);
    EXPECT_TRUE(PositionIsConsistent(pos, &why)) << why;
  }
}

}  // namespace
