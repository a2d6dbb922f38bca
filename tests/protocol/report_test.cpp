#include "protocol/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/make_move.h"
#include "core/position.h"
#include "core/zobrist.h"
#include "engine/session.h"
#include "protocol/uci.h"
#include "protocol/xboard.h"
#include "search/clock.h"
#include "search/root.h"
#include "search/tables.h"
#include "test_state.h"

namespace {

using PvTextTest = EngineTest;
using PrintThinkingLineTest = EngineTest;

// The move of the side to move from one square to another.
Move MoveOf(const Position& pos, const char* text, unsigned flags = 0) {
  int from = MakeSquare(text[0] - 'a', text[1] - '1');
  int to = MakeSquare(text[2] - 'a', text[3] - '1');
  const PieceList& list = pos.pieceLists[pos.wtm];
  for (int i = list.First(); i != 0; i = list.next[i])
    if (list.square[i] == from) return MakeMoveWord(to, i, flags);
  ADD_FAILURE() << "no piece on " << text;
  return 0;
}

TEST(UciScore, CentipawnsAndMates) {
  const struct {
    int score;
    const char* text;
  } cases[] = {
      {0, "cp 0"},        {-25, "cp -25"},      {31899, "cp 31899"}, {-31899, "cp -31899"},
      {31999, "mate 1"},  {31997, "mate 2"},    {-31998, "mate -1"}, {-32000, "mate -0"},
      {31900, "mate 50"}, {-31900, "mate -50"},
  };
  for (const auto& c : cases) EXPECT_EQ(UciScore(static_cast<int16_t>(c.score)), c.text) << c.score;
}

struct SanCase {
  const char* fen;
  const char* move;
  unsigned flags;
  const char* text;
};

TEST_F(PvTextTest, ShortAlgebraicWithDisambiguation) {
  const SanCase cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", MOVE_CASTLE_K, "OO "},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", MOVE_CASTLE_Q, "OOO "},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", MOVE_CAPTURE | MOVE_EN_PASSANT, "exd6 "},
      {"4r2k/3P4/8/8/8/8/8/4K3 w - - 0 1", "d7e8", MOVE_CAPTURE | PROMO_QUEEN, "dxe8Q "},
      {"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", PROMO_KNIGHT, "e8N "},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", 0, "Nbd2 "},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "f3d2", 0, "Nfd2 "},
      {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", 0, "R1a3 "},
      {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a5a3", 0, "R5a3 "},
      {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1b2", 0, "Qa1b2 "},
      // A pinned knight that could reach the square still counts.
      {"4k3/4r3/8/8/8/8/4N3/1N2K3 w - - 0 1", "b1c3", 0, "Nbc3 "},
      // A rook behind another one cannot reach the square.
      {"4k3/8/8/8/8/8/8/R1R1K3 w - - 0 1", "c1c5", 0, "Rc5 "},
      {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1d2", MOVE_CAPTURE, "Kxd2 "},
  };
  for (const SanCase& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.move);
    NewGame(testEngine, w, pos);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    w.pvTable[0].length = 1;
    w.pvTable[0].moves[0] = MoveOf(pos, c.move, c.flags);
    EXPECT_EQ(PvText(pos, w.pvTable[0], false), c.text);
  }
}

TEST_F(PvTextTest, EachMoveInItsOwnPositionAndThePositionKept) {
  NewGame(testEngine, w, pos);
  w.pvTable[0].length = 2;
  w.pvTable[0].moves[0] = MoveOf(pos, "e2e4");
  uint64_t key = pos.hashKey;
  // Black's reply is found in Black's list, as it is after e2e4.
  pos.wtm = BLACK;
  w.pvTable[0].moves[1] = MoveOf(pos, "e7e5");
  pos.wtm = WHITE;
  EXPECT_EQ(PvText(pos, w.pvTable[0], false), "e4 e5 ");
  EXPECT_EQ(PvText(pos, w.pvTable[0], true), "e2e4 e7e5 ");
  EXPECT_EQ(pos.hashKey, key);
  EXPECT_EQ(pos.ply, 0);
}

// A printed line is one a GUI can play: it ends before a move that is not
// legal where it stands (a pinned piece, a move after mate) and after the
// move that reaches the fifty-move draw.
TEST_F(PvTextTest, EndsWhereTheLineStopsBeingPlayable) {
  struct Case {
    const char* name;
    const char* fen;
    std::vector<const char*> line;
    const char* text;
  };
  const Case cases[] = {
      {"a pinned knight takes",
       "r1b2rk1/pp1n1ppp/2p1pn2/3p4/P1PP2P1/2q1PN1P/3NBP2/R2QK2R b KQ - 4 12",
       {"e6e5", "g4g5", "f6e4", "d2e4", "d5e4"},
       "e6e5 g4g5 f6e4 "},
      {"a move after mate",
       "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2",
       {"d8h4", "e2e4"},
       "d8h4 "},
      {"the fifty-move draw",
       "8/8/8/4k3/8/8/8/R3K3 w - - 98 80",
       {"a1a2", "e5e4", "a2a3", "e4e5"},
       "a1a2 e5e4 "},
      {"a playable line stays whole",
       "8/8/8/4k3/8/8/8/R3K3 w - - 0 80",
       {"a1a2", "e5e4", "a2a3"},
       "a1a2 e5e4 a2a3 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame(testEngine, w, pos);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    const uint64_t key = pos.hashKey;
    // Each move is built in its own position, then the line is taken back.
    int n = 0;
    for (const char* text : c.line) {
      int to = MakeSquare(text[2] - 'a', text[3] - '1');
      Move move = MoveOf(pos, text, pos.board[to] != EMPTY ? MOVE_CAPTURE : 0);
      w.pvTable[0].moves[n++] = move;
      MakeMove(pos, move);
    }
    for (int i = n - 1; i >= 0; i--) UnmakeMove(pos, w.pvTable[0].moves[i]);
    w.pvTable[0].length = static_cast<uint8_t>(n);
    EXPECT_EQ(PvText(pos, w.pvTable[0], true), c.text);
    EXPECT_EQ(pos.hashKey, key);
    EXPECT_EQ(pos.ply, 0);
  }
}

TEST_F(PrintThinkingLineTest, ColumnsAndUciForm) {
  NewGame(testEngine, w, pos);
  w.pvTable[0].length = 2;
  w.pvTable[0].moves[0] = MoveOf(pos, "e2e4");
  pos.wtm = BLACK;
  w.pvTable[0].moves[1] = MoveOf(pos, "e7e5");
  pos.wtm = WHITE;
  w.iterDepth = 5;
  w.nodes = 890;
  // A stopped timer reads the same however slowly the test runs.
  testEngine.shared.time.searchTimer.Start();
  testEngine.shared.time.searchTimer.Stop();
  testEngine.shared.time.searchStart =
      testEngine.shared.time.searchTimer.ElapsedMicros() - 1234000;  // 1234 ms ago
  testEngine.shared.settings.xboard = true;
  testing::internal::CaptureStdout();
  PrintThinkingLine(testEngine.out, testEngine.shared, {pos, w.pvTable[0], 34, 5, w.nodes, 0});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "5   34     123     890          e4 e5 \n");
  testEngine.shared.settings.uci = true;
  testing::internal::CaptureStdout();
  PrintThinkingLine(testEngine.out, testEngine.shared, {pos, w.pvTable[0], 34, 5, w.nodes, 0});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "info depth 5 score cp 34 time 1234 nodes 890 pv e2e4 e7e5 \n");
  // One of several lines names its number after the depth.
  testing::internal::CaptureStdout();
  PrintThinkingLine(testEngine.out, testEngine.shared, {pos, w.pvTable[0], 34, 5, w.nodes, 2});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "info depth 5 multipv 2 score cp 34 time 1234 nodes 890 pv e2e4 e7e5 \n");
  testEngine.shared.settings.uci = false;
  testEngine.shared.settings.xboard = false;
  w.nodes = 0;
}

// Chess960 castling in what a search prints: the king taking its own rook
// in UCI lines, bestmove, ponder and currmove, OO and OOO in thinking
// lines, as in standard chess, whose castling stays the king's two-square
// move.
TEST_F(PvTextTest, Chess960CastlingInLinesBestmoveAndCurrmove) {
  struct Case {
    bool chess960;
    const char* fen;
    const char* white;  // the king's move to its castling square
    unsigned whiteFlags;
    const char* black;
    unsigned blackFlags;
    const char* coordinates;
    const char* algebraic;
  };
  const Case cases[] = {
      {true, "rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w HAha - 0 1", "b1c1", MOVE_CASTLE_Q, "b8g8",
       MOVE_CASTLE_K, "b1a1 b8h8 ", "OOO OO "},
      {true, "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R5KR w HAha - 0 1", "g1g1", MOVE_CASTLE_K, "c8c8",
       MOVE_CASTLE_Q, "g1h1 c8a8 ", "OO OOO "},
      {false, "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "e1g1", MOVE_CASTLE_K, "e8c8",
       MOVE_CASTLE_Q, "e1g1 e8c8 ", "OO OOO "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    testEngine.session.chess960 = c.chess960;
    NewGame(testEngine, w, pos);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    const Move first = MoveOf(pos, c.white, c.whiteFlags);
    MakeMove(pos, first);
    const Move reply = MoveOf(pos, c.black, c.blackFlags);
    UnmakeMove(pos, first);
    w.pvTable[0].length = 2;
    w.pvTable[0].moves[0] = first;
    w.pvTable[0].moves[1] = reply;
    EXPECT_EQ(PvText(pos, w.pvTable[0], true), c.coordinates);
    EXPECT_EQ(PvText(pos, w.pvTable[0], false), c.algebraic);
    const std::string words(c.coordinates);
    EXPECT_EQ(BestMoveLine(pos, w.pvTable[0]),
              "bestmove " + words.substr(0, 4) + " ponder " + words.substr(5, 4));
    // currmove is printed with the root move made.
    MakeMove(pos, first);
    testing::internal::CaptureStdout();
    PrintCurrMove(testEngine.out, w, first, 1, 100);
    const std::string line = testing::internal::GetCapturedStdout();
    UnmakeMove(pos, first);
    EXPECT_NE(line.find(" currmove " + words.substr(0, 4) + " currmovenumber 1 "),
              std::string::npos)
        << line;
  }
}

}  // namespace
