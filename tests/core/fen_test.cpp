#include "core/fen.h"

#include <gtest/gtest.h>

#include <string>

#include "core/consistency.h"
#include "core/position.h"
#include "core/zobrist.h"
#include "engine/session.h"
#include "test_state.h"

namespace {

constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Squares of a colour's list, walking from the first entry.
std::string ListSquares(const Position& pos, int colour) {
  const PieceList& list = pos.pieceLists[colour];
  std::string out;
  for (int i = list.First(); i != 0; i = list.next[i]) {
    if (!out.empty()) out += ' ';
    out += static_cast<char>('a' + FileOf(list.square[i]));
    out += static_cast<char>('1' + RankOf(list.square[i]));
  }
  return out;
}

class FenTest : public EngineTest {
 protected:
  void SetUp() override { NewGame(testEngine, w, pos); }
};

TEST_F(FenTest, NewGameBuildsTheInitialPosition) {
  EXPECT_EQ(FenString(pos), START_FEN);
  EXPECT_EQ(ListSquares(pos, WHITE), "a2 b2 c2 d2 e2 f2 g2 h2 g1 b1 f1 c1 h1 a1 d1 e1");
  EXPECT_EQ(ListSquares(pos, BLACK), "a7 b7 c7 d7 e7 f7 g7 h7 g8 b8 f8 c8 h8 a8 d8 e8");
  const PieceList& white = pos.pieceLists[WHITE];
  std::string indices;
  for (int i = white.First(); i != 0; i = white.next[i]) indices += std::to_string(i) + ' ';
  EXPECT_EQ(indices, "15 13 11 9 7 5 3 1 2 4 6 8 10 12 14 16 ");
  for (int c = 0; c < 2; c++) {
    EXPECT_EQ(pos.material.pieces[c], 16);
    EXPECT_EQ(pos.material.weight[c], 48);
    EXPECT_EQ(pos.pieceLists[c].count, 16);
  }
  EXPECT_EQ(pos.hashKey, 0x94984026b52ec8f6ULL);
  std::string why;
  EXPECT_TRUE(PositionIsConsistent(pos, &why)) << why;
}

TEST_F(FenTest, InitialFenMatchesNewGameButListsInScanOrder) {
  uint64_t key = pos.hashKey;
  ASSERT_TRUE(SetupPosition(testEngine, pos, START_FEN));
  EXPECT_EQ(pos.hashKey, key);
  EXPECT_EQ(FenString(pos), START_FEN);
  EXPECT_EQ(ListSquares(pos, WHITE), "a2 b2 c2 d2 e2 f2 g2 h2 b1 c1 f1 g1 a1 h1 d1 e1");
  EXPECT_EQ(pos.pieceLists[WHITE].square[pos.kingIter[WHITE].index], SQ_E1);
  EXPECT_EQ(pos.pieceLists[BLACK].square[pos.kingIter[BLACK].index], SQ_E8);
}

TEST_F(FenTest, SortKeepsScanOrderAmongEqualValues) {
  // Rook, knight, bishop, queen, king, bishop, knight, rook in scan order.
  ASSERT_TRUE(SetupPosition(testEngine, pos, "8/8/8/8/8/8/8/RNBQKBNR w - - 0 1"));
  EXPECT_EQ(ListSquares(pos, WHITE), "b1 c1 f1 g1 a1 h1 d1 e1");
}

struct FieldCase {
  const char* fen;
  int castling;
  int epFile;
  int reversible;
  int side;
};

TEST_F(FenTest, ReadsCastlingEnPassantAndClockFields) {
  const FieldCase cases[] = {
      // White rook missing from h1: K is dropped.
      {"r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1", CASTLE_WQ | CASTLE_BK | CASTLE_BQ, 0, 0, WHITE},
      {"r3k2r/8/8/8/8/8/8/R3K2R b qkQKK - 0 1", CASTLE_ALL, 0, 0, BLACK},
      // Black to move, e3 with a black pawn beside e4 on d4 or f4.
      {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 12 40", 0, 5, 12, BLACK},
      {"4k3/8/8/8/4Pp2/8/8/4K3 b - e3 0 1", 0, 5, 0, BLACK},
      {"4k3/8/8/8/4P3/8/8/4K3 b - e3 7 1", 0, 0, 7, BLACK},
      // White to move, d6 with a white pawn beside d5.
      {"4k3/8/8/2Pp4/8/8/8/4K3 w - d6 3", 0, 4, 3, WHITE},
      // No pawn to take, or the square it passed over taken: taking it
      // would lose a piece or leave a pawn behind (found by the fuzzer).
      {"4k3/8/8/4P3/8/8/8/6K1 w - f6 0 1", 0, 0, 0, WHITE},
      {"4k3/8/5n2/4Pp2/8/8/8/6K1 w - f6 0 1", 0, 0, 0, WHITE},
      {"4k3/8/8/8/3p4/8/8/4K3 b - e3 0 1", 0, 0, 0, BLACK},
      {"4k3/8/8/8/3pP3/4N3/8/4K3 b - e3 0 1", 0, 0, 0, BLACK},
      // Squares off the board or off the files: never an en-passant file.
      {"4k3/8/8/6pP/8/8/8/4K3 w - i6 0 1", 0, 0, 0, WHITE},
      {"4k3/8/8/Pp6/8/8/8/4K3 w - z9 0 1", 0, 0, 0, WHITE},
      {"4k3/8/8/Pp6/8/8/8/4K3 w - a 5 1", 0, 0, 5, WHITE},
      {"4k3/8/8/Pp6/8/8/8/4K3 w - a", 0, 0, 0, WHITE},
      // The clock wraps at 16 bits; a text ending after the en-passant field
      // or a clock that is no number leaves it 0.
      {"8/8/8/8/8/8/8/8 w - - 65537 1", 0, 0, 1, WHITE},
      {"8/8/8/8/8/8/8/8 w - -", 0, 0, 0, WHITE},
      {"8/8/8/8/8/8/8/8 w - - x", 0, 0, 0, WHITE},
      // Anything but 'b' means White.
      {"8/8/8/8/8/8/8/8 x - - 9 1", 0, 0, 9, WHITE},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    EXPECT_EQ(pos.stateStack[0].castling, c.castling);
    EXPECT_EQ(pos.stateStack[0].epFile, c.epFile);
    EXPECT_EQ(pos.reversibleMoves, c.reversible);
    EXPECT_EQ(pos.wtm, c.side);
    std::string why;
    EXPECT_TRUE(PositionIsConsistent(pos, &why)) << why;
  }
}

// Chess960's castling fields: X-FEN (K and Q the outermost rook on that
// side of the king, a file letter an inner one) and Shredder-FEN (the
// rooks' files), read as the rights of those rooks; written back as X-FEN,
// which is KQkq wherever that names the rook.
TEST_F(FenTest, Chess960CastlingFields) {
  struct Case {
    const char* fen;
    uint8_t castling;
    const char* written;  // the castling field written back
  };
  const Case cases[] = {
      {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", CASTLE_ALL, "KQkq"},
      {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9", CASTLE_ALL, "KQkq"},
      {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w fHhF - 2 9", CASTLE_ALL, "KQkq"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", CASTLE_ALL, "KQkq"},
      // Two rooks on one side: a file letter names the inner one, K the
      // outer; the outer one's right is written K whichever way it came.
      {"4k3/8/8/8/8/8/8/4K1RR w G - 0 1", CASTLE_WK, "G"},
      {"4k3/8/8/8/8/8/8/4K1RR w K - 0 1", CASTLE_WK, "K"},
      {"4k3/8/8/8/8/8/8/4K1RR w H - 0 1", CASTLE_WK, "K"},
      {"rr2k3/8/8/8/8/8/8/4K3 b b - 0 1", CASTLE_BQ, "b"},
      {"rr2k3/8/8/8/8/8/8/4K3 b q - 0 1", CASTLE_BQ, "q"},
      // A right without its rook, or with its king off the first rank, is
      // dropped; a file letter on the king's own file names no rook.
      {"4k3/8/8/8/8/8/8/R3K3 w KQ - 0 1", CASTLE_WQ, "Q"},
      {"4k3/8/8/8/8/8/8/R3K3 w H - 0 1", 0, "-"},
      {"8/8/8/8/8/8/4k3/r3K2r w kq - 0 1", 0, "-"},
      {"4k3/8/8/8/8/8/8/R3K2R w E - 0 1", 0, "-"},
  };
  testEngine.session.chess960 = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    EXPECT_TRUE(pos.castleSetup.chess960);
    EXPECT_EQ(pos.stateStack[0].castling, c.castling);
    const std::string fen = FenString(pos);
    const size_t field = fen.find(' ') + 3;
    EXPECT_EQ(fen.substr(field, fen.find(' ', field) - field), c.written);
    std::string why;
    EXPECT_TRUE(PositionIsConsistent(pos, &why)) << why;
  }
  // A standard game reads no file letters.
  testEngine.session.chess960 = false;
  EXPECT_FALSE(
      SetupPosition(testEngine, pos, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1"));
}

TEST_F(FenTest, BoardFieldOddities) {
  // A digit may run past the h-file; the next character starts the next rank.
  ASSERT_TRUE(SetupPosition(testEngine, pos, "k8K7/8/8/8/8/8/8 w - - 0 1"));
  EXPECT_EQ(FenString(pos), "k7/K7/8/8/8/8/8/8 w - - 0 1");
  // A complete rank needs no '/', and '/' only goes back to the a-file.
  ASSERT_TRUE(SetupPosition(testEngine, pos, "8888888/8 w - - 0 1"));
  EXPECT_EQ(pos.material.pieces[WHITE] + pos.material.pieces[BLACK], 0);
}

TEST_F(FenTest, RejectedTextsLeaveThePositionAsItWas) {
  ASSERT_TRUE(SetupPosition(testEngine, pos, "4k3/8/8/8/3pP3/8/8/4K3 b - e3 12 40"));
  const std::string before = FenString(pos);
  const uint64_t key = pos.hashKey;
  const char* rejected[] = {
      "",
      "8/8/8/8/8/8/8",                                             // board incomplete
      "8/8/8/8/8/8/8/7",                                           // ends inside the last rank
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1",  // bad letter
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN0 w KQkq - 0 1",  // digit 0
      "P7/8/8/8/8/8/8/8 w - - 0 1",                                // pawn on the eighth rank
      "8/8/8/8/8/8/8/p7 w - - 0 1",                                // pawn on the first rank
      "8/8/8/8/8/8/8/8",                                           // ends after the board
      "8/8/8/8/8/8/8/8 ",                                          // ends after the separator
      "8/8/8/8/8/8/8/8 w",                                         // ends after the side
      "8/8/8/8/8/8/8/8 w ",                                        // no castling field
      "8/8/8/8/8/8/8/8 w KQ",                                      // castling field not ended
      "8/8/8/8/8/8/8/8 w KX - 0 1",                                // bad castling letter
  };
  for (const char* text : rejected) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(SetupPosition(testEngine, pos, text));
    EXPECT_EQ(FenString(pos), before);
    EXPECT_EQ(pos.hashKey, key);
    EXPECT_EQ(pos.stateStack[0].epFile, 5);
    std::string why;
    EXPECT_TRUE(PositionIsConsistent(pos, &why)) << why;
  }
}

TEST_F(FenTest, EmptyBoardAndCrowdedBoardsAreAccepted) {
  ASSERT_TRUE(SetupPosition(testEngine, pos, "8/8/8/8/8/8/8/8 w - - 0 1"));
  EXPECT_EQ(pos.pieceLists[WHITE].count, 0);
  EXPECT_EQ(pos.kingIter[WHITE].index, 0);
  // 40 white pieces: the list holds 32, the tallies and the board all 40.
  ASSERT_TRUE(SetupPosition(testEngine, pos,
                            "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/8/8/k6K w - - 0 1"));
  EXPECT_EQ(pos.pieceLists[WHITE].count, 32);
  EXPECT_EQ(pos.material.pieces[WHITE], 41);
  std::string why;
  EXPECT_TRUE(PositionIsConsistent(pos, &why)) << why;
}

TEST_F(FenTest, FullMoveNumberComesFromGameMoves) {
  pos.gameMoves = 3;
  EXPECT_EQ(FenString(pos), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 2");
}

}  // namespace
