// The quiescence set against the full list: GenerateCaptures finds its
// moves from the occupancy sets, GenerateMoves by walking the board, and
// the first must be exactly the captures and queen promotions of the
// second, move words and order alike (the move picker breaks ties by list
// position). Checked on every position of short walks of the perft suite
// and of set-ups crowded past the lists' capacity, whose unlisted pieces
// still block rays and can be taken.
#include <gtest/gtest.h>

#include <string>

#include "core/make_move.h"
#include "core/position.h"
#include "engine/session.h"
#include "movegen/attacks.h"
#include "movegen/epd.h"
#include "movegen/move_text.h"
#include "movegen/movegen.h"
#include "test_state.h"

namespace {

using CapturesCrowdedTest = EngineTest;

// Leaves a walk of the perft suite may reach; every node generates twice.
constexpr uint64_t WALK_BUDGET = 50000;

// Captures and en passant; of the promotions, with or without a capture,
// the queen's only.
bool InQuiescenceSet(Move move) {
  const unsigned promo = MovePromo(move);
  return promo == PROMO_NONE ? (MoveFlags(move) & MOVE_CAPTURE) != 0 : promo == PROMO_QUEEN;
}

// Returns "" or the first position whose two sets disagree, with the line
// of moves leading to it and both lists.
std::string Walk(Position& pos, int depth, const std::string& line) {
  MoveList all, captures;
  const int count = GenerateMoves(pos, all);
  const int captured = GenerateCaptures(pos, captures);
  Move expected[MAX_MOVES];
  int want = 0;
  for (int k = 0; k < count; k++)
    if (InQuiescenceSet(all[k])) expected[want++] = all[k];
  bool same = want == captured;
  for (int k = 0; same && k < want; k++) same = expected[k] == captures[k];
  if (!same)
    return line + ": captures \"" + MovesText(pos, captures, captured) + "\", the full list's \"" +
           MovesText(pos, expected, want) + "\"";
  if (depth == 0) return "";
  const bool inCheck = SideToMoveInCheck(pos);
  for (int k = 0; k < count; k++) {
    const Move move = all[k];
    const std::string here = line + " " + MoveText(pos, move);
    MakeMove(pos, move);
    std::string deeper = MoveIsLegal(pos, move, inCheck) ? Walk(pos, depth - 1, here) : "";
    UnmakeMove(pos, move);
    if (!deeper.empty()) return deeper;
  }
  return "";
}

class CapturesWalkTest : public EngineTestWithParam<size_t> {};

TEST_P(CapturesWalkTest, TheFullListsCapturesInItsOrder) {
  const PerftCase& c = PerftSuite()[GetParam()];
  NewGame(testEngine, w, pos);
  SetFen(testEngine, pos, c.fen);
  EXPECT_EQ(Walk(pos, DepthWithin(c, WALK_BUDGET), c.name + ":"), "");
}

INSTANTIATE_TEST_SUITE_P(Suite, CapturesWalkTest, ::testing::Range(size_t{0}, PerftSuite().size()));

TEST_F(CapturesCrowdedTest, TheFullListsCapturesInItsOrder) {
  const char* const crowded[] = {
      // 33 black queens, the last on h8 beyond the list; the board full.
      "qqqqkqqq/qqqqqqqq/qqqqqqqq/qqqqqqqq/qQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQKQQQ w - - 0 1",
      "qqqqkqqq/qqqqqqqq/qqqqqqqq/qqqqqqqq/qQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQKQQQ b - - 0 1",
      // White past its list on g8 and h8, behind the black queen's rays.
      "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/Q7/8/3q4/k6K b - - 0 1",
      // Every kind of piece on a full board, each list exactly full.
      "rnbqkbnr/pppppppp/PPPPPPPP/NNBBRRQQ/nnbbrrqq/pppppppp/PPPPPPPP/RNBQKBNR w - - 0 1",
      // Pawns about to promote between crowds of pieces.
      "rrrrk1nn/PPPPPPPP/8/8/8/8/pppppppp/NNRRK1BB w - - 0 1",
  };
  for (const char* fen : crowded) {
    NewGame(testEngine, w, pos);
    SetFen(testEngine, pos, fen);
    EXPECT_EQ(Walk(pos, 2, fen), "");
  }
}

}  // namespace
