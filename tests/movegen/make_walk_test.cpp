// Walks the legal move tree of the perft suite a few plies deep and checks
// the whole position at every step: after each MakeMove the key, every
// invariant, the move's legality (also as told with the kings looked up
// before the move, and in check from the checker's line before the move is
// made) and the check it gives (also as told with the kings looked up
// before the move), after each FastEvalUpdate the sums,
// after each UnmakeMove the position as it was before the move.
#include <gtest/gtest.h>

#include <string>

#include "core/consistency.h"
#include "core/make_move.h"
#include "core/position.h"
#include "core/snapshot.h"
#include "core/zobrist.h"
#include "engine/session.h"
#include "eval/psq.h"
#include "movegen/attacks.h"
#include "movegen/epd.h"
#include "movegen/gives_check.h"
#include "movegen/move_text.h"
#include "movegen/movegen.h"
#include "movegen/position_compare.h"
#include "test_state.h"

namespace {

// The deepest depth whose leaf count stays within this is walked; every
// node costs full-board checks.
constexpr uint64_t WALK_BUDGET = 5000;

// Returns "" or the first fault found, with the line of moves leading to it.
std::string Walk(Position& pos, int depth, const std::string& line) {
  const int king = KingSquareOf(pos, pos.wtm);
  const int theirKing = KingSquareOf(pos, 1 - pos.wtm);
  const bool inCheck = king != NO_KING_SQUARE && Attacked(pos, king, 1 - pos.wtm);
  const Bitboard checkEnders = inCheck ? CheckEndingTargets(pos, king, 1 - pos.wtm) : ALL_SQUARES;
  // Against one checker, with every piece listed, a move that takes or
  // blocks it needs only the test of the line from its square.
  const bool singleCheck =
      inCheck && checkEnders != ALL_SQUARES && checkEnders != 0 && EveryPieceListed(pos);
  pos.stateStack[pos.ply].savedValOpn = pos.valOpn;
  pos.stateStack[pos.ply].savedValEnd = pos.valEnd;
  PositionSnapshot before;
  SavePosition(pos, before);
  const int16_t opn = pos.valOpn, end = pos.valEnd;
  MoveList list;
  const int count = GenerateMoves(pos, list);
  for (int k = 0; k < count; k++) {
    const Move move = list[k];
    const std::string here = line + " " + MoveText(pos, move);
    const bool mayEndCheck = MayEndCheck(pos, move, checkEnders, pos.wtm);
    MakeMove(pos, move);
    std::string why;
    if (pos.hashKey != CalcHashKey(pos)) return here + ": key differs from CalcHashKey";
    if (!PositionIsConsistent(pos, &why)) return here + ": " + why;
    const bool legal = MoveIsLegal(pos, move, inCheck);
    if (MoveIsLegalFor(pos, move, inCheck, king) != legal)
      return here + ": legality with the king looked up before the move differs";
    if (legal && !mayEndCheck) return here + ": legal, though it leaves the checker be";
    if (singleCheck && mayEndCheck && MoveIsLegalFor(pos, move, false, king) != legal)
      return here + ": the line test against one checker differs from the full test";
    if (legal) {
      // The walk plays legal moves from legal positions only, where the
      // check a move gives can be told from the move.
      if (MoveGaveCheck(pos, move) != SideToMoveInCheck(pos))
        return here + ": the check told from the move differs from the attack test";
      if (MoveGaveCheckTo(pos, move, theirKing) != SideToMoveInCheck(pos))
        return here + ": the check told with the king looked up before the move differs";
      FastEvalUpdate(pos, move);
      const int16_t fastOpn = pos.valOpn, fastEnd = pos.valEnd;
      ComputeEvalSums(pos);
      if (pos.valOpn != fastOpn || pos.valEnd != fastEnd)
        return here + ": sums " + std::to_string(fastOpn) + "/" + std::to_string(fastEnd) +
               " differ from the board's " + std::to_string(pos.valOpn) + "/" +
               std::to_string(pos.valEnd);
      if (depth > 1) {
        std::string deeper = Walk(pos, depth - 1, here);
        if (!deeper.empty()) return deeper;
      }
    }
    UnmakeMove(pos, move);
    std::string difference = DifferenceText(pos, before);
    if (!difference.empty()) return here + " taken back: " + difference;
    if (pos.valOpn != opn || pos.valEnd != end) return here + " taken back: sums";
  }
  return "";
}

class MakeWalkTest : public EngineTestWithParam<size_t> {};

TEST_P(MakeWalkTest, EveryStepKeepsThePositionWhole) {
  const PerftCase& c = PerftSuite()[GetParam()];
  NewGame(testEngine, w, pos);
  SetFen(testEngine, pos, c.fen);
  EXPECT_EQ(Walk(pos, DepthWithin(c, WALK_BUDGET), c.name + ":"), "");
}

INSTANTIATE_TEST_SUITE_P(Suite, MakeWalkTest, ::testing::Range<size_t>(0, PerftSuite().size()));

}  // namespace
