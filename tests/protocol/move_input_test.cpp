#include "protocol/move_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/consistency.h"
#include "core/fen.h"
#include "core/position.h"
#include "core/snapshot.h"
#include "core/zobrist.h"
#include "engine/session.h"
#include "test_state.h"

namespace {

using ParseMoveTextTest = EngineTest;
using MoveToTextTest = EngineTest;

struct ParseCase {
  const char* fen;  // nullptr: the initial position
  const char* text;
  const char* after;  // board and side after the move, nullptr: rejected
};

std::string BoardAndSide(Position& pos) {
  std::string fen = FenString(pos);
  return fen.substr(0, fen.find(' ') + 2);
}

TEST_F(ParseMoveTextTest, AcceptsExactlyWhatThePrinterWrites) {
  const char* pawn = "8/3P4/8/8/8/8/8/k1K5 w - - 0 1";
  const char* castle = "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1";
  const ParseCase cases[] = {
      {nullptr, "e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b"},
      {nullptr, "g1f3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b"},
      {nullptr, "e2e5", nullptr},
      {nullptr, "E2E4", nullptr},
      {nullptr, "e2e4 ", nullptr},
      {nullptr, "e2e4\r", nullptr},
      {nullptr, "e2e", nullptr},
      {nullptr, "e2e4qq", nullptr},
      {pawn, "d7d8", nullptr},
      {pawn, "d7d8Q", nullptr},
      {pawn, "d7d8q", "3Q4/8/8/8/8/8/8/k1K5 b"},
      {pawn, "d7d8n", "3N4/8/8/8/8/8/8/k1K5 b"},
      {pawn, "d7d8r", "3R4/8/8/8/8/8/8/k1K5 b"},
      {pawn, "d7d8b", "3B4/8/8/8/8/8/8/k1K5 b"},
      {castle, "e1g1", "4k3/8/8/8/8/8/8/R4RK1 b"},
      {castle, "e1c1", "4k3/8/8/8/8/8/8/2KR3R b"},
      {castle, "e1h1", nullptr},
      // En passant after a double step beside an enemy pawn.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "4k3/8/3P4/8/8/8/8/4K3 b"},
      // The pinned knight may not move.
      {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "e2c3", nullptr},
      // Mate and stalemate: nothing is legal.
      {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "h8g8", nullptr},
      {"7k/5Q2/5K2/8/8/8/8/8 b - - 0 1", "h8g8", nullptr},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string(c.fen ? c.fen : "start") + " " + c.text);
    NewGame(testEngine, w, pos);
    if (c.fen) {
      ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    }
    PositionSnapshot before;
    SavePosition(pos, before);
    const std::string fenBefore = FenString(pos);
    bool played = ParseMoveText(testEngine, pos, c.text);
    EXPECT_EQ(played, c.after != nullptr);
    if (played) {
      EXPECT_EQ(BoardAndSide(pos), c.after);
      EXPECT_EQ(pos.ply, 0);
      EXPECT_EQ(pos.gameMoves, 1);
      EXPECT_EQ(pos.keyHistory[KEY_HISTORY_PLY0], before.hashKey);
      std::string why;
      EXPECT_TRUE(PositionIsConsistent(pos, &why)) << why;
    } else {
      // Records and key slots above the current ply are scratch space for
      // trying the moves; the position itself is untouched.
      EXPECT_EQ(FenString(pos), fenBefore);
      EXPECT_TRUE(pos == before) << PositionDifference(pos, before);
    }
  }
}

// A Chess960 game takes castling as the engine writes it (the king takes
// its own rook), as xboard writes it (O-O, O-O-O), and as the king's move
// to its destination where no other move is written so; a standard game
// takes only the king's two-square move.
TEST_F(ParseMoveTextTest, Chess960CastlingInEachForm) {
  struct Case {
    bool chess960;
    const char* fen;
    const char* text;
    const char* after;  // board and side after the move, nullptr: rejected
  };
  const char* kingOnG1 = "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R5KR w HAha - 0 1";
  const char* rookOnG1 = "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1";
  const char* kingOnB1 = "rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w HAha - 0 1";
  const char* corners = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
  const char* gOnly = "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R5KR b HAha - 0 1";
  const Case cases[] = {
      {true, kingOnG1, "g1h1", "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 b"},
      {true, kingOnG1, "O-O", "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 b"},
      {true, kingOnG1, "0-0", "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 b"},
      {true, kingOnG1, "g1a1", "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R b"},
      {true, kingOnG1, "O-O-O", "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R b"},
      {true, kingOnG1, "g1c1", "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R b"},
      {true, kingOnG1, "g1g1", nullptr},
      {true, kingOnG1, "o-o", nullptr},
      {true, gOnly, "c8c8", nullptr},
      {true, gOnly, "c8a8", "2kr3r/pppppppp/8/8/8/8/PPPPPPPP/R5KR w"},
      {true, rookOnG1, "f1g1", "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3RK1 b"},
      // b1c1 is the king's step; castling queen-side is b1a1 or O-O-O.
      {true, kingOnB1, "b1c1", "rk5r/pppppppp/8/8/8/8/PPPPPPPP/R1K4R b"},
      {true, kingOnB1, "b1a1", "rk5r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R b"},
      {true, kingOnB1, "O-O-O", "rk5r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R b"},
      {true, corners, "e1h1", "r3k2r/8/8/8/8/8/8/R4RK1 b"},
      {true, corners, "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b"},
      {true, "4k3/8/8/8/8/8/8/RN3K2 w A - 0 1", "O-O-O", nullptr},
      {false, corners, "O-O", nullptr},
      {false, corners, "e1h1", nullptr},
      {false, corners, "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.text + (c.chess960 ? " (Chess960)" : ""));
    testEngine.session.chess960 = c.chess960;
    NewGame(testEngine, w, pos);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    const std::string fenBefore = FenString(pos);
    const bool played = ParseMoveText(testEngine, pos, c.text);
    EXPECT_EQ(played, c.after != nullptr);
    if (played) {
      EXPECT_EQ(BoardAndSide(pos), c.after);
      std::string why;
      EXPECT_TRUE(PositionIsConsistent(pos, &why)) << why;
    } else {
      EXPECT_EQ(FenString(pos), fenBefore);
    }
  }
}

TEST_F(ParseMoveTextTest, GameMovesShiftTheHistoryDown) {
  NewGame(testEngine, w, pos);
  const char* moves[] = {"g1f3", "g8f6", "f3g1", "f6g8", "b1c3", "b8c6"};
  uint64_t keys[7];
  keys[0] = pos.hashKey;
  for (int i = 0; i < 6; i++) {
    ASSERT_TRUE(ParseMoveText(testEngine, pos, moves[i])) << moves[i];
    keys[i + 1] = pos.hashKey;
  }
  // Slots -5..0 hold the keys of the six positions before the current one.
  for (int back = 0; back < 6; back++)
    EXPECT_EQ(pos.keyHistory[KEY_HISTORY_PLY0 - back], keys[5 - back]) << back;
  // The knight's tour back to the start repeats the initial key.
  EXPECT_EQ(keys[4], keys[0]);
  // Records -4..-1 describe the moves that led to the four positions before.
  EXPECT_EQ(pos.stateStack[0].from, MakeSquare(1, 7));   // b8
  EXPECT_EQ(pos.stateStack[-1].from, MakeSquare(1, 0));  // b1
  EXPECT_EQ(pos.stateStack[-2].from, MakeSquare(5, 5));  // f6
  EXPECT_EQ(pos.stateStack[-3].from, MakeSquare(5, 2));  // f3
  EXPECT_EQ(pos.stateStack[-4].from, MakeSquare(6, 7));  // g8
  EXPECT_EQ(pos.gameMoves, 6);
  EXPECT_EQ(FenString(pos), "r1bqkbnr/pppppppp/2n5/8/8/2N5/PPPPPPPP/R1BQKBNR w KQkq - 6 4");
}

TEST_F(MoveToTextTest, WritesPromotionsInLowercase) {
  NewGame(testEngine, w, pos);
  ASSERT_TRUE(SetupPosition(testEngine, pos, "8/3P4/8/8/8/8/8/k1K5 w - - 0 1"));
  const PieceList& white = pos.pieceLists[WHITE];
  int pawn = white.First();
  char text[MOVE_TEXT_SIZE];
  MoveToText(pos, MakeMoveWord(MakeSquare(3, 7), pawn, PROMO_QUEEN), WHITE, text);
  EXPECT_STREQ(text, "d7d8q");
  MoveToText(pos, MakeMoveWord(MakeSquare(3, 7), pawn, PROMO_KNIGHT), WHITE, text);
  EXPECT_STREQ(text, "d7d8n");
  MoveToText(pos, MakeMoveWord(MakeSquare(3, 6), pawn, 0), WHITE, text);
  EXPECT_STREQ(text, "d7d7");
}

// Castling is the king's two-square move in standard chess and the king
// taking its own rook in Chess960, whose xboard form is O-O and O-O-O.
TEST_F(MoveToTextTest, WritesCastlingAsTheGameDoes) {
  struct Case {
    bool chess960;
    const char* fen;
    const char* kingSide;
    const char* queenSide;
  };
  const Case cases[] = {
      {false, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "e1c1"},
      {true, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1", "e1a1"},
      {true, "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R5KR b HAha - 0 1", "c8h8", "c8a8"},
      {true, "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1", "f1g1", "f1b1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    testEngine.session.chess960 = c.chess960;
    NewGame(testEngine, w, pos);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    const int king = pos.kingIter[pos.wtm].index;
    char text[MOVE_TEXT_SIZE];
    const Move kingSide = MakeMoveWord(CastleKingTo(MOVE_CASTLE_K, pos.wtm), king, MOVE_CASTLE_K);
    const Move queenSide = MakeMoveWord(CastleKingTo(MOVE_CASTLE_Q, pos.wtm), king, MOVE_CASTLE_Q);
    MoveToText(pos, kingSide, pos.wtm, text);
    EXPECT_STREQ(text, c.kingSide);
    MoveToText(pos, queenSide, pos.wtm, text);
    EXPECT_STREQ(text, c.queenSide);
    EXPECT_STREQ(CastleWord(kingSide), "O-O");
    EXPECT_STREQ(CastleWord(queenSide), "O-O-O");
  }
}

}  // namespace
