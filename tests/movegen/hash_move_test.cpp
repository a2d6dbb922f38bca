#include "movegen/hash_move.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "core/position.h"
#include "engine/session.h"
#include "movegen/move_text.h"
#include "movegen/movegen.h"
#include "test_state.h"

namespace {

constexpr Move LOW_BYTES = 0x00FFFFFF;

class HashMoveTest : public EngineTest {
 protected:
  void SetUp() override { NewGame(testEngine, w, pos); }
};

// Every word a table slot could hold (any destination, index up to past the
// list, any flags but the unused bit 3) is accepted exactly when the
// generator gives it, whatever its score byte.
TEST_F(HashMoveTest, AcceptsExactlyTheGeneratedMoves) {
  struct Case {
    const char* fen;
    bool chess960;
  };
  const Case cases[] = {
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", false},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1", false},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 b kq - 0 1", false},
      {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", false},
      {"r3k2r/8/8/8/8/5q2/8/R3K2R w KQkq - 0 1", false},
      // Chess960 castlings of a king that does not move, or goes to its
      // rook's square.
      {"r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R5KR w HAha - 0 1", true},
      {"r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R5KR b HAha - 0 1", true},
      {"1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1", true},
  };
  const int offBoard[] = {0x08, 0x7F, 0x88, 0xFF};
  std::vector<int> targets(std::begin(offBoard), std::end(offBoard));
  for (int sq = 0; sq < 0x78; sq++)
    if (OnBoard(sq)) targets.push_back(sq);
  constexpr unsigned FLAG_BIT_3 = 0x08;
  for (const Case& c : cases) {
    const char* fen = c.fen;
    testEngine.session.chess960 = c.chess960;
    SetFen(testEngine, pos, fen);
    MoveList list;
    int count = GenerateMoves(pos, list);
    std::vector<bool> generated(LOW_BYTES + 1);
    for (int k = 0; k < count; k++) generated[list[k]] = true;
    int accepted = 0;
    for (int index = 0; index <= pos.pieceLists[pos.wtm].used + 1; index++) {
      for (int to : targets) {
        for (unsigned flags = 0; flags < 256; flags++) {
          if (flags & FLAG_BIT_3) continue;
          Move move = MakeMoveWord(to, index, flags);
          bool valid = HashMoveValid(pos, move | (0xA5u << 24), pos.wtm);
          ASSERT_EQ(valid, generated[move])
              << fen << ": " << MoveText(pos, move) << " flags " << flags;
          accepted += valid;
        }
      }
    }
    EXPECT_EQ(accepted, count) << fen;
    for (int k = 0; k < count; k++) {
      // The unused flag bit and an index byte past any list are rejected.
      EXPECT_FALSE(HashMoveValid(pos, list[k] | (FLAG_BIT_3 << 16), pos.wtm))
          << MoveText(pos, list[k]);
      EXPECT_FALSE(HashMoveValid(pos, (list[k] & ~0xFF00u) | (0xFFu << 8), pos.wtm));
    }
  }
}

TEST_F(HashMoveTest, RejectsMovesThePositionNoLongerFits) {
  SetFen(testEngine, pos, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  MoveList list;
  int count = GenerateMoves(pos, list);
  Move rookUp = 0;
  for (int k = 0; k < count; k++)
    if (MoveText(pos, list[k]) == "a1a8") rookUp = list[k];
  ASSERT_NE(rookUp, 0u);
  EXPECT_TRUE(HashMoveValid(pos, rookUp, WHITE));
  // The same list index for the rook, its path now blocked.
  SetFen(testEngine, pos, "4k3/8/8/8/P7/8/8/R3K3 w - - 0 1");
  EXPECT_FALSE(HashMoveValid(pos, rookUp, WHITE));
  // The other side's list, and an empty slot.
  EXPECT_FALSE(HashMoveValid(pos, rookUp, BLACK));
  EXPECT_FALSE(HashMoveValid(pos, rookUp | (MOVE_NO_FLAGS_SLOT << 16), WHITE));
  EXPECT_FALSE(HashMoveValid(pos, LOW_BYTES, WHITE));
}

}  // namespace
