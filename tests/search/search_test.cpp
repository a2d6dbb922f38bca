#include "search/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "core/make_move.h"
#include "core/position.h"
#include "core/zobrist.h"
#include "engine/session.h"
#include "eval/psq.h"
#include "movegen/move_text.h"
#include "protocol/move_input.h"
#include "protocol/uci.h"
#include "protocol/xboard.h"
#include "search/clock.h"
#include "search/probe.h"
#include "search/pv.h"
#include "search/root.h"
#include "search/stats.h"
#include "search/tables.h"
#include "test_state.h"

namespace {

// Far more time than any of these searches needs: only depth, node and
// stop limits end them, so every result is the same on every machine.
constexpr double UNLIMITED_MICROS = 1e15;

constexpr int MATE = MATE_SCORE;
const int16_t FULL_ALPHA = static_cast<int16_t>(-SCORE_INFINITE);
const int16_t FULL_BETA = SCORE_INFINITE;

// Searches run on the test's own thread, under UCI (so the result output
// plays no move and row 0 of pvTable can be read afterwards), with the
// clock out of the way.
class SearchTest : public EngineTest {
 protected:
  void SetUp() override {
    testEngine.shared.settings.uci = true;
    testEngine.shared.settings.xboard = false;
    NewGame(testEngine, w, pos);
    testEngine.shared.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
    testEngine.shared.limits.maxNodes = 0;
    testEngine.shared.limits.movesPerPeriod = 0;
    testEngine.shared.limits.timeBase = testEngine.shared.limits.timeRemains = UNLIMITED_MICROS;
    testEngine.shared.limits.timeInc = 0;
    testEngine.shared.time.tExact = false;
    testEngine.shared.control.infinite = false;
    testEngine.shared.control.ponderOn = false;
    testEngine.shared.control.stop = false;
    testEngine.shared.control.silentStop = false;
  }
  void TearDown() override {
    testEngine.shared.settings.uci = false;
    testEngine.shared.settings.xboard = false;
    testEngine.shared.control.stop = false;
    testEngine.shared.control.silentStop = false;
    testEngine.shared.SetClockDefaults();
    NewGame(testEngine, w, pos);
  }

  // Sets the position or fails the test.
  void SetFen(const std::string& fen) { ::SetFen(testEngine, pos, fen); }

  // The iterations of a search from 2 to depth, as the driver runs them
  // when nothing stops it early; returns the last iteration's score.
  int Iterate(unsigned depth) {
    InitSearch(w);
    w.rootCount = 0;
    int score = 0;
    for (w.iterDepth = FIRST_ITERATION; w.iterDepth <= depth; w.iterDepth++)
      score = RootSearch(w, w.iterDepth, FULL_ALPHA, FULL_BETA);
    w.iterDepth--;
    return score;
  }

  // A whole search as the engine runs it, on the position, settings and
  // limits the test set, result included. An analysis search that has run
  // out waits for the GUI's stop, which is sent once it waits.
  void RunSearch() {
    StartSearch();
    const SearchControl& control = testEngine.shared.control;
    if (control.infinite || control.ponderOn) {
      while (!testEngine.shared.control.Waiting()) std::this_thread::yield();
      testEngine.controller.MoveNow();
    }
    testEngine.controller.AwaitEnd();
  }

  // The search starts on its own thread, as the controller starts it.
  void StartSearch() {
    testEngine.settings = testEngine.shared.settings;
    testEngine.limits = testEngine.shared.limits;
    testEngine.tExact = testEngine.shared.time.tExact;
    testEngine.tSpent = testEngine.shared.time.tSpent;
    testEngine.game = pos;
    testEngine.controller.Think(
        {testEngine.shared.control.infinite, testEngine.shared.control.ponderOn});
  }

  std::string BestMove() {
    return w.pvTable[0].length == 0 ? std::string("none") : MoveText(pos, w.pvTable[0].moves[0]);
  }

  bool IsRootMove(Move move) {
    for (unsigned k = 0; k < w.rootCount; k++)
      if (((w.rootMoves[k] ^ move) & 0x00FFFFFF) == 0) return true;
    return false;
  }
};

struct MateCase {
  const char* fen;
  unsigned depth;
  int score;
  const char* move;
};

TEST_F(SearchTest, FindsMatesWithTheDistanceInTheScore) {
  const MateCase cases[] = {
      // Back-rank mate: the mated node is at ply 1.
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 2, MATE - 1, "a1a8"},
      // The same for Black.
      {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", 2, MATE - 1, "a8a1"},
      // King and rook: 1.Kf7 Kh7 2.Rh1, mated at ply 3. No check first.
      {"7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 4, MATE - 3, "f6f7"},
      // The side to move is mated next move whatever it does.
      {"7k/5K2/8/8/8/8/8/6R1 b - - 0 1", 4, 2 - MATE, "h8h7"},
  };
  for (const MateCase& c : cases) {
    SCOPED_TRACE(c.fen);
    SetFen(c.fen);
    EXPECT_EQ(Iterate(c.depth), c.score);
    EXPECT_EQ(BestMove(), c.move);
    EXPECT_EQ(pos.ply, 0);
  }
}

// A mate line cut short (as a node that took its score from the table
// leaves it) is completed from the table's moves, legal ones only, to the
// mate's distance and no further; any other line stays as it is.
TEST_F(SearchTest, MateLineIsCompletedFromTheTable) {
  SetFen("7k/8/5K2/8/8/8/8/6R1 w - - 0 1");
  const int16_t score = static_cast<int16_t>(Iterate(4));
  ASSERT_EQ(score, MATE - 3);
  const PvRow full = w.pvTable[0];
  ASSERT_EQ(PvText(pos, full, true), "f6f7 h8h7 g1h1 ");
  struct Case {
    const char* name;
    int kept;  // moves of the full line the row starts with
    int16_t score;
    int length;  // after completion
  };
  const Case cases[] = {
      {"cut after one move", 1, score, 3},
      {"cut after two moves", 2, score, 3},
      {"whole", 3, score, 3},
      {"no mate score", 1, 250, 1},
      {"a shorter mate than the line's", 1, MATE - 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PvRow row = full;
    row.length = static_cast<uint8_t>(c.kept);
    CompleteMateLine(w, row, c.score);
    ASSERT_EQ(row.length, c.length);
    for (int i = 0; i < row.length; i++) EXPECT_EQ(row.moves[i], full.moves[i]);
  }
  // The table's moves that would end the line wrongly, each where the line
  // is cut: after the first move, one that is not Black's (illegal there);
  // after the second, a legal rook move that does not mate. Either way the
  // line stays as cut.
  struct Wrong {
    const char* name;
    int plies;         // moves played before the entry that is overwritten
    const char* move;  // stored there; nullptr for White's mating move
  };
  const Wrong wrongs[] = {{"not the side to move's", 1, nullptr}, {"no mate", 2, "g1g2"}};
  for (const Wrong& c : wrongs) {
    SCOPED_TRACE(c.name);
    Position after = pos;
    for (int i = 0; i < c.plies; i++) MakeMove(after, full.moves[i]);
    const TranspositionTable::Probe probe = testEngine.shared.table.Find(after.hashKey);
    ASSERT_TRUE(probe.found);
    HashEntry wrong = probe.entry;
    wrong.move = c.move ? FindLegalMove(after, c.move) : full.moves[2];
    ASSERT_NE(wrong.move, MOVE_NONE);
    testEngine.shared.table.Write(probe, wrong);
    PvRow row = full;
    row.length = static_cast<uint8_t>(c.plies);
    CompleteMateLine(w, row, score);
    EXPECT_EQ(row.length, c.plies);
    EXPECT_EQ(pos.ply, 0);
  }
}

TEST_F(SearchTest, MateInTwoIsNotSeenAsMateInOne) {
  SetFen("7k/8/5K2/8/8/8/8/6R1 w - - 0 1");
  EXPECT_LT(Iterate(2), MATE_THRESHOLD);
}

struct TerminalCase {
  const char* fen;
  int score;
};

// A root without a legal move gives the game's result and names no move,
// also when the search runs to its depth limit.
TEST_F(SearchTest, RootWithoutLegalMoves) {
  const TerminalCase cases[] = {
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0},      // stalemate
      {"6Qk/5K2/8/8/8/8/8/8 b - - 0 1", -MATE},   // checkmate
      {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", -MATE},  // checkmate by a protected queen
  };
  for (const TerminalCase& c : cases) {
    SCOPED_TRACE(c.fen);
    SetFen(c.fen);
    InitSearch(w);
    w.rootCount = 0;
    w.iterDepth = FIRST_ITERATION;
    EXPECT_EQ(RootSearch(w, FIRST_ITERATION, FULL_ALPHA, FULL_BETA), c.score);
    EXPECT_EQ(w.rootCount, 0u);
    EXPECT_EQ(w.pvTable[0].length, 0);

    testEngine.shared.limits.maxSearchDepth = 5;
    RunSearch();
    EXPECT_EQ(w.pvTable[0].length, 0);
    EXPECT_FALSE(testEngine.controller.Searching());
    // Mate ends the search after its first iteration; a stalemate runs to
    // the depth limit.
    EXPECT_EQ(w.iterDepth, c.score == 0 ? 5u : FIRST_ITERATION);
  }
}

TEST_F(SearchTest, SingleLegalMoveIsSearchedThroughIterationEight) {
  SetFen("k7/8/8/8/8/8/1r6/K7 w - - 0 1");  // only Kxb2
  RunSearch();
  EXPECT_EQ(w.rootCount, 1u);
  EXPECT_EQ(w.iterDepth, 8u);
  EXPECT_EQ(BestMove(), "a1b2");
}

// The capture Rxb1 is ordered first; only a search finds Ra8 mate.
TEST_F(SearchTest, DepthLimitBelowTwoStillSearchesIterationTwo) {
  for (int limit : {0, 1, 2}) {
    SCOPED_TRACE(limit);
    SetFen("6k1/5ppp/8/8/8/8/8/Rn4K1 w - - 0 1");
    testEngine.shared.limits.maxSearchDepth = limit;
    RunSearch();
    EXPECT_EQ(w.iterDepth, FIRST_ITERATION);
    EXPECT_EQ(BestMove(), "a1a8");
    EXPECT_GT(w.nodes, 0u);
  }
}

TEST_F(SearchTest, MateEndsTheSearchUnlessAnalysing) {
  SetFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  RunSearch();
  EXPECT_EQ(w.iterDepth, FIRST_ITERATION);

  SetFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  testEngine.shared.control.infinite = true;
  testEngine.shared.limits.maxSearchDepth = 4;
  RunSearch();
  EXPECT_EQ(w.iterDepth, 4u);
  EXPECT_EQ(BestMove(), "a1a8");
}

// Black is a queen down but can go back to the position the game came
// from: that root move is worth a draw without a search.
TEST_F(SearchTest, RootMoveRepeatingTheGameScoresZero) {
  SetFen("rnb1kbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1");
  for (const char* move : {"g1f3", "g8f6", "f3g1"})
    ASSERT_TRUE(ParseMoveText(testEngine, pos, move)) << move;
  ASSERT_EQ(pos.wtm, BLACK);
  EXPECT_EQ(Iterate(4), 0);
  EXPECT_EQ(BestMove(), "f6g8");
  EXPECT_EQ(w.pvTable[0].length, 1);

  // Without the history the same position is simply lost.
  SetFen("rnb1kb1r/pppp1ppp/5n2/4p3/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_LT(Iterate(4), -500);
}

// However early a stop comes, the result names a legal move.
TEST_F(SearchTest, StoppedSearchStillHasALegalMove) {
  const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
  SetFen(fen);
  // A stop raised before the search got going. Run on this thread, so that
  // a loaded machine cannot let the search run ahead of the stop.
  testEngine.shared.control.stop = true;
  MainSearch(w);
  testEngine.shared.control.stop = false;
  ASSERT_EQ(w.pvTable[0].length, 1);
  EXPECT_GT(w.rootCount, 0u);
  EXPECT_TRUE(IsRootMove(w.pvTable[0].moves[0]));
  EXPECT_EQ(pos.ply, 0);

  // A node limit stops inside the first iteration.
  SetFen(fen);
  testEngine.shared.limits.maxNodes = 1;
  RunSearch();
  EXPECT_TRUE(testEngine.shared.control.stop);
  ASSERT_GE(w.pvTable[0].length, 1);
  EXPECT_TRUE(IsRootMove(w.pvTable[0].moves[0]));
  EXPECT_LT(w.nodes, 2 * TIME_CHECK_INTERVAL);
  EXPECT_EQ(pos.ply, 0);
}

// The stop command right after go: the search thread may not have started
// yet, but the stop is meant for it and must not be lost.
TEST_F(SearchTest, StopRightAfterStartReachesTheSearch) {
  SetFen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  StartSearch();
  EXPECT_TRUE(testEngine.controller.Searching());
  testEngine.controller.MoveNow();
  EXPECT_TRUE(testEngine.shared.control.stop);
  EXPECT_FALSE(testEngine.controller.Searching());
  ASSERT_GE(w.pvTable[0].length, 1);
  EXPECT_TRUE(IsRootMove(w.pvTable[0].moves[0]));
}

// An iteration whose first move was cut short has only the window's bound
// as its score: no thinking line may show it.
TEST_F(SearchTest, InterruptedShortIterationPrintsNoScore) {
  SetFen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  InitSearch(w);
  w.rootCount = 0;
  w.iterDepth = FIRST_ITERATION;
  testEngine.shared.control.stop = true;
  testing::internal::CaptureStdout();
  RootSearch(w, FIRST_ITERATION, FULL_ALPHA, FULL_BETA);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("32760"), std::string::npos) << out;
  EXPECT_EQ(w.pvTable[0].length, 1);
}

// A lost position: the fourth search in a row below the resignation line
// resigns; a mated root resigns at once; analysis never does.
TEST_F(SearchTest, Resignation) {
  const char* lost = "4k3/8/8/8/8/8/3PPP2/2RQKR2 b - - 0 1";
  // UCI has no resignation: the GUI adjudicates.
  SetFen("6Qk/5K2/8/8/8/8/8/8 b - - 0 1");
  testing::internal::CaptureStdout();
  RunSearch();
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("resign\n"), std::string::npos);

  testEngine.shared.settings.uci = false;
  testEngine.shared.settings.xboard = true;
  testEngine.shared.limits.maxSearchDepth = 2;
  for (int search = 1; search <= 4; search++) {
    SCOPED_TRACE(search);
    SetFen(lost);
    testEngine.session.resignCount = search - 1;  // as the game's earlier searches left it
    testing::internal::CaptureStdout();
    RunSearch();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testEngine.session.resignCount, search);
    EXPECT_EQ(out.find("resign\n") != std::string::npos, search == 4) << out;
  }

  SetFen("6Qk/5K2/8/8/8/8/8/8 b - - 0 1");
  testing::internal::CaptureStdout();
  RunSearch();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("resign\n"), std::string::npos);

  SetFen("6Qk/5K2/8/8/8/8/8/8 b - - 0 1");
  testEngine.shared.control.infinite = true;
  testing::internal::CaptureStdout();
  RunSearch();
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("resign\n"), std::string::npos);

  // A better search starts the count again.
  SetFen("4k3/8/8/8/8/8/8/4K2Q w - - 0 1");
  testEngine.shared.control.infinite = false;
  testing::internal::CaptureStdout();
  RunSearch();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(testEngine.session.resignCount, 0);
}

TEST_F(SearchTest, StopWithoutLegalMoveNamesNone) {
  SetFen("6Qk/5K2/8/8/8/8/8/8 b - - 0 1");
  StartSearch();
  testEngine.controller.MoveNow();
  EXPECT_EQ(w.pvTable[0].length, 0);
}

// Searching leaves the position exactly as it was.
TEST_F(SearchTest, SearchLeavesThePositionAsFound) {
  SetFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  const uint64_t key = pos.hashKey;
  const int16_t opn = pos.valOpn, end = pos.valEnd;
  const uint16_t reversible = pos.reversibleMoves;
  Iterate(4);
  EXPECT_EQ(pos.hashKey, key);
  EXPECT_EQ(pos.valOpn, opn);
  EXPECT_EQ(pos.valEnd, end);
  EXPECT_EQ(pos.reversibleMoves, reversible);
  EXPECT_EQ(pos.ply, 0);
  EXPECT_EQ(pos.wtm, WHITE);
  EXPECT_GT(w.nodes, w.stats.qNodes);
  EXPECT_GT(w.stats.qNodes, 0u);
}

// A node one ply below a quiet move, White a queen up.
class NodeTest : public SearchTest {
 protected:
  // Plays Black's move (a capture when flagged) so that White is to move
  // at ply 1.
  void PlayBlack(const char* fen, const char* move) {
    SetFen(fen);
    InitSearch(w);
    ASSERT_EQ(pos.wtm, BLACK);
    w.rootCount = 0;
    PrepareRootMoves(w, false);
    for (unsigned k = 0; k < w.rootCount; k++) {
      if (MoveText(pos, w.rootMoves[k]) == move) {
        played = w.rootMoves[k];
        MakeMove(pos, played);
        FastEvalUpdate(pos, played);
        return;
      }
    }
    FAIL() << "no move " << move;
  }
  void TakeBack() { UnmakeMove(pos, played); }
  // Two passes in a row, put back with the records they marked.
  void PassTwice() {
    savedTo = pos.stateStack[pos.ply].to;
    MakeNullMove(pos);
    MakeNullMove(pos);
  }
  void UnpassTwice() {
    UnmakeNullMove(pos);
    UnmakeNullMove(pos);
    pos.stateStack[pos.ply].to = savedTo;
  }
  // The smaller of White's two sums: futility needs both above the margin.
  int Lead() { return std::min<int>(pos.valOpn, pos.valEnd); }

  Move played = 0;
  Square savedTo = 0;
};

const char* const QUEEN_UP = "4k3/ppp2ppp/8/8/8/8/PPP2PPP/3QK3 b - - 0 1";
const char* const QUEEN_UP_CAPTURE = "4k3/ppp2ppp/8/8/8/8/PPP2PPP/3QK2n b - - 0 1";

struct FutilityCase {
  int depth;
  int margin;
};

TEST_F(NodeTest, FutilityNeedsBothSumsAboveTheMargin) {
  for (const FutilityCase& c : {FutilityCase{1, 550}, FutilityCase{0, 350}}) {
    SCOPED_TRACE(c.depth);
    PlayBlack(QUEEN_UP, "a7a6");
    const int16_t cut = static_cast<int16_t>(Lead() - c.margin - 1);
    EXPECT_TRUE(FutilityTest(w, c.depth, cut));
    EXPECT_FALSE(FutilityTest(w, c.depth, static_cast<int16_t>(cut + 1)));
    EXPECT_EQ(w.stats.futilityProbes, 2u);
    EXPECT_EQ(w.stats.futilityHits, 1u);
    // The node itself returns beta without a single node counted.
    EXPECT_EQ(Search(w, c.depth, static_cast<int16_t>(cut - 1), cut, 0), cut);
    EXPECT_EQ(w.nodes, 0u);
    TakeBack();
  }
}

TEST_F(NodeTest, FutilityIsNotTriedAfterACaptureOrANullMove) {
  PlayBlack(QUEEN_UP_CAPTURE, "h1f2");
  EXPECT_FALSE(FutilityTest(w, 1, -2000));
  EXPECT_EQ(w.stats.futilityProbes, 0u);
  TakeBack();

  PlayBlack(QUEEN_UP, "a7a6");
  PassTwice();  // White to move again, straight after a pass
  EXPECT_FALSE(FutilityTest(w, 1, -2000));
  EXPECT_EQ(w.stats.futilityProbes, 0u);
  UnpassTwice();
  TakeBack();
}

struct NullCase {
  const char* fen;
  const char* move;
  int depth;
  bool inCheck;
  bool probed;
};

TEST_F(NodeTest, NullMovePreconditions) {
  const NullCase cases[] = {
      {QUEEN_UP, "a7a6", 2, false, false},                                      // too shallow
      {QUEEN_UP, "a7a6", 3, true, false},                                       // in check
      {"4k3/ppp2ppp/8/8/8/8/PPP2PPP/3NK3 b - - 0 1", "a7a6", 5, false, false},  // one minor
      {"4k3/ppp2ppp/8/8/8/8/PPP2PPP/2NNK3 b - - 0 1", "a7a6", 5, false, true},  // two minors
  };
  for (const NullCase& c : cases) {
    SCOPED_TRACE(c.fen);
    PlayBlack(c.fen, c.move);
    const bool cut = TryNullMove(w, c.depth, -2000, c.inCheck, 0);
    EXPECT_EQ(w.stats.nullProbes, c.probed ? 1u : 0u);
    EXPECT_EQ(cut, c.probed);
    EXPECT_EQ(w.stats.nullCutoffs, c.probed ? 1u : 0u);
    TakeBack();
  }
}

TEST_F(NodeTest, NullMoveIsNotMadeTwiceInARow) {
  PlayBlack(QUEEN_UP, "a7a6");
  PassTwice();
  EXPECT_FALSE(TryNullMove(w, 5, -2000, false, 0));
  EXPECT_EQ(w.stats.nullProbes, 1u);  // counted, then refused
  EXPECT_EQ(w.nodes, 0u);
  UnpassTwice();
  TakeBack();
}

// The pass drops an en-passant right and the take-back restores it, key
// and all.
TEST_F(NodeTest, NullMoveRestoresEnPassantAndKey) {
  PlayBlack("4k3/pppp1ppp/8/4P3/8/8/PPP2PPP/3QK3 b - - 0 1", "d7d5");
  ASSERT_NE(pos.stateStack[pos.ply].epFile, 0);
  const uint64_t key = pos.hashKey;
  const BoardState before = pos.stateStack[pos.ply];
  const uint16_t reversible = pos.reversibleMoves;
  EXPECT_TRUE(TryNullMove(w, 3, -2000, false, 0));
  EXPECT_EQ(pos.hashKey, key);
  EXPECT_EQ(pos.hashKey, CalcHashKey(pos));
  EXPECT_EQ(pos.stateStack[pos.ply].epFile, before.epFile);
  EXPECT_EQ(pos.stateStack[pos.ply].to, before.to);
  EXPECT_EQ(pos.reversibleMoves, reversible);
  EXPECT_EQ(pos.ply, 1);
  TakeBack();
}

TEST_F(SearchTest, QuiescenceStandPatAndKingCapture) {
  // White can take the king Black left en prise.
  const char* kingEnPrise = "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1";
  SetFen(kingEnPrise);
  InitSearch(w);
  EXPECT_EQ(QSearch(w, FULL_ALPHA, FULL_BETA), KING_CAPTURE_SCORE);
  EXPECT_EQ(w.stats.qNodes, 1u);
  EXPECT_EQ(pos.ply, 0);
  // A stand pat at beta needs no capture at all.
  InitSearch(w);
  EXPECT_EQ(QSearch(w, -200, 100), 100);
  EXPECT_EQ(w.stats.qNodes, 1u);
  EXPECT_EQ(w.nodes, 1u);
}

TEST_F(SearchTest, QuiescenceSkipsLosingAndHopelessCaptures) {
  // Qxb5 loses the queen to axb5: not searched.
  SetFen("4k3/8/p7/1p6/8/8/8/1Q2K3 w - - 0 1");
  InitSearch(w);
  QSearch(w, FULL_ALPHA, FULL_BETA);
  EXPECT_EQ(w.stats.qNodes, 1u);

  // Bxh5 takes an undefended pawn; in the middlegame it is skipped when
  // even the pawn cannot bring the sum within 450 of alpha.
  const char* middlegame = "r2qk3/ppp2pp1/8/7p/6B1/8/PPPP1PPP/R2QK2R w - - 0 1";
  SetFen(middlegame);
  ASSERT_GT(pos.material.weight[BLACK] + pos.material.weight[WHITE], 24);
  const int opn = pos.valOpn;
  InitSearch(w);
  QSearch(w, static_cast<int16_t>(opn + 100 + 450 + 1), FULL_BETA);
  EXPECT_EQ(w.stats.qNodes, 1u);
  InitSearch(w);
  QSearch(w, static_cast<int16_t>(opn + 100 + 450 - 1), FULL_BETA);
  EXPECT_GE(w.stats.qNodes, 2u);

  // In an endgame the same capture is searched.
  SetFen("4k3/8/8/7p/6B1/8/8/4K3 w - - 0 1");
  ASSERT_LE(pos.material.weight[BLACK] + pos.material.weight[WHITE], 24);
  InitSearch(w);
  QSearch(w, static_cast<int16_t>(pos.valOpn + 100 + 450 + 1), FULL_BETA);
  EXPECT_GE(w.stats.qNodes, 2u);
}

TEST_F(SearchTest, ChildBeyondThePlyLimitScoresZero) {
  SetFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  InitSearch(w);
  pos.ply = MAX_NODE_PLY + 1;
  w.pvTable[pos.ply].length = 3;
  EXPECT_EQ(SearchChild(w, 5, FULL_ALPHA, FULL_BETA, 0), 0);
  EXPECT_EQ(w.pvTable[pos.ply].length, 0);
  EXPECT_EQ(QSearch(w, FULL_ALPHA, FULL_BETA), 0);
  EXPECT_EQ(w.nodes, 0u);
  pos.ply = 0;
}

}  // namespace
