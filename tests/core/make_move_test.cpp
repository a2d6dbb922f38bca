#include "core/make_move.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/consistency.h"
#include "core/fen.h"
#include "core/hand_moves.h"
#include "core/position.h"
#include "core/snapshot.h"
#include "core/zobrist.h"
#include "engine/session.h"
#include "eval/psq.h"
#include "test_state.h"

namespace {

constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr unsigned CAP = MOVE_CAPTURE;
constexpr unsigned EP = MOVE_CAPTURE | MOVE_EN_PASSANT;

std::string Placement(Position& pos) { return FenString(pos).substr(0, FenString(pos).find(' ')); }

// The position equals the snapshot in everything that describes it. The
// records of deeper plies and their key-history slots are scratch that the
// next move overwrites, so they are not compared.
::testing::AssertionResult SameAsSnapshot(const Position& pos, const PositionSnapshot& s) {
  const char* what = PositionDifference(pos, s);
  if (what) return ::testing::AssertionFailure() << what << " differs";
  return ::testing::AssertionSuccess();
}

// Both lists walk cleanly from the sentinel through count entries, each on
// a square holding its colour's piece, and end at the sentinel's last.
::testing::AssertionResult ListsHold(const Position& pos) {
  for (int c = 0; c < 2; c++) {
    const PieceList& list = pos.pieceLists[c];
    int linked = 0, prev = 0;
    for (int i = list.First(); i != 0; i = list.next[i]) {
      if (++linked > list.count || list.prev[i] != prev)
        return ::testing::AssertionFailure() << "links of list " << c;
      if (pos.board[list.square[i]] == EMPTY || ColourOf(pos.board[list.square[i]]) != c)
        return ::testing::AssertionFailure() << "entry without its piece in list " << c;
      prev = i;
    }
    if (linked != list.count || list.Last() != prev)
      return ::testing::AssertionFailure() << "count or last entry of list " << c;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult EvalSumsAgree(Position& pos) {
  const int16_t opening = pos.valOpn, endgame = pos.valEnd;
  ComputeEvalSums(pos);
  const int16_t fullOpn = pos.valOpn, fullEnd = pos.valEnd;
  pos.valOpn = opening;
  pos.valEnd = endgame;
  if (opening != fullOpn || endgame != fullEnd)
    return ::testing::AssertionFailure() << "incremental " << opening << "/" << endgame
                                         << ", from scratch " << fullOpn << "/" << fullEnd;
  return ::testing::AssertionSuccess();
}

// Makes moves as the search does (sums stored first, FastEvalUpdate after)
// and checks each; TakeBackAll then checks that every take-back restores
// the position exactly.
class MakeMoveTest : public EngineTest {
 protected:
  void SetUp() override { NewGame(testEngine, w, pos); }

  // whole = false for kingless positions whose king entry may have been
  // captured: the consistency check then rightly complains about that.
  void Play(const char* text, unsigned flags, bool whole = true) {
    SCOPED_TRACE(text);
    const Move move = HandMove(pos, text, flags);
    ASSERT_NE(MoveIndex(move), 0) << "no listed piece on the origin";
    pos.stateStack[pos.ply].savedValOpn = pos.valOpn;
    pos.stateStack[pos.ply].savedValEnd = pos.valEnd;
    made_.push_back({move, std::make_unique<PositionSnapshot>(), pos.valOpn, pos.valEnd});
    SavePosition(pos, *made_.back().before);
    MakeMove(pos, move);
    FastEvalUpdate(pos, move);
    EXPECT_EQ(pos.hashKey, CalcHashKey(pos));
    EXPECT_TRUE(ListsHold(pos));
    if (whole) {
      std::string why;
      EXPECT_TRUE(PositionIsConsistent(pos, &why)) << why;
    }
    EXPECT_TRUE(EvalSumsAgree(pos));
  }

  // Sets up the case's position, makes its move, checks what it left and
  // takes it back. Chess960 cases keep no en-passant file to compare.
  template <typename Case>
  void PlayCase(const Case& c, bool checkEnPassant) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.move);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    Play(c.move, c.flags);
    EXPECT_EQ(Placement(pos), c.placement);
    EXPECT_EQ(pos.stateStack[pos.ply].castling, c.castling);
    if (checkEnPassant) {
      EXPECT_EQ(pos.stateStack[pos.ply].epFile, c.epFile);
    }
    EXPECT_EQ(pos.reversibleMoves, c.reversible);
    TakeBackAll();
  }

  void TakeBackAll() {
    while (!made_.empty()) {
      const Made& m = made_.back();
      UnmakeMove(pos, m.move);
      EXPECT_TRUE(SameAsSnapshot(pos, *m.before)) << "taking back move " << made_.size();
      EXPECT_EQ(pos.valOpn, m.valOpn);
      EXPECT_EQ(pos.valEnd, m.valEnd);
      made_.pop_back();
    }
  }

 private:
  struct Made {
    Move move;
    std::unique_ptr<PositionSnapshot> before;
    int16_t valOpn, valEnd;
  };
  std::vector<Made> made_;
};

struct MoveCase {
  const char* fen;
  const char* move;
  unsigned flags;
  const char* placement;  // board field of the FEN after the move
  uint8_t castling;
  uint8_t epFile;
  uint16_t reversible;
};

TEST_F(MakeMoveTest, SingleMovesAndTheirTakeBacks) {
  const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 7 1";
  const char* castlesBlack = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 7 1";
  const MoveCase cases[] = {
      // A quiet knight move counts on; a pawn move resets the count.
      {START_FEN, "g1f3", 0, "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R", 15, 0, 1},
      {START_FEN, "e2e4", 0, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", 15, 0, 0},
      {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 3 2", "e4d5", CAP,
       "rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR", 15, 0, 0},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 4 1", "e5d6", EP, "4k3/8/3P4/8/8/8/8/4K3", 0, 0, 0},
      {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 4 1", "d4e3", EP, "4k3/8/8/8/8/4p3/8/4K3", 0, 0, 0},
      // Promotions, the capture on a8 also taking Black's queen-side right.
      {"r3k3/1P6/8/8/8/8/8/R3K3 w Qq - 0 1", "b7a8", CAP | PROMO_KNIGHT, "N3k3/8/8/8/8/8/8/R3K3",
       CASTLE_WQ, 0, 0},
      {"4k3/8/8/8/8/8/p7/4K3 b - - 3 1", "a2a1", PROMO_QUEEN, "4k3/8/8/8/8/8/8/q3K3", 0, 0, 0},
      // Castling: the rook moves too, the mover's rights go.
      {castles, "e1g1", MOVE_CASTLE_K, "r3k2r/8/8/8/8/8/8/R4RK1", 12, 0, 0},
      {castles, "e1c1", MOVE_CASTLE_Q, "r3k2r/8/8/8/8/8/8/2KR3R", 12, 0, 0},
      {castlesBlack, "e8g8", MOVE_CASTLE_K, "r4rk1/8/8/8/8/8/8/R3K2R", 3, 0, 0},
      {castlesBlack, "e8c8", MOVE_CASTLE_Q, "2kr3r/8/8/8/8/8/8/R3K2R", 3, 0, 0},
      // Rights lost by a king or rook leaving home or a rook taken there.
      {castles, "e1e2", 0, "r3k2r/8/8/8/8/8/4K3/R6R", 12, 0, 0},
      {castles, "h1h4", 0, "r3k2r/8/8/8/7R/8/8/R3K3", 14, 0, 0},
      {castles, "a1a8", CAP, "R3k2r/8/8/8/8/8/8/4K2R", CASTLE_WK | CASTLE_BK, 0, 0},
      {castlesBlack, "h8h1", CAP, "r3k3/8/8/8/8/8/8/R3K2r", CASTLE_WQ | CASTLE_BQ, 0, 0},
      {"r3k2r/8/8/8/8/8/8/3RK2R w Kkq - 7 1", "d1c1", 0, "r3k2r/8/8/8/8/8/8/2R1K2R", 13, 0, 8},
      // Set-ups no game reaches: a second king leaves e1 (the king entry is
      // the one on f8; found by the command fuzzer), a king is taken at home.
      {"5K2/8/8/8/8/8/8/R3K2R w KQ - 7 1", "e1f1", 0, "5K2/8/8/8/8/8/8/R4K1R", 0, 0, 0},
      {"r3k2r/8/8/8/8/8/4q3/R3K2R b KQkq - 7 1", "e2e1", CAP, "r3k2r/8/8/8/8/8/8/R3q2R",
       CASTLE_BK | CASTLE_BQ, 0, 0},
      // A double step opens en passant only beside an enemy pawn; the cells
      // beyond the a- and h-files are off the board.
      {"4k3/8/8/8/3p4/8/4P3/4K3 w - - 5 1", "e2e4", 0, "4k3/8/8/8/3pP3/8/8/4K3", 0, 5, 0},
      {"4k3/8/8/8/6p1/8/7P/4K3 w - - 5 1", "h2h4", 0, "4k3/8/8/8/6pP/8/8/4K3", 0, 8, 0},
      {"4k3/p7/8/1P6/8/8/8/4K3 b - - 0 1", "a7a5", 0, "4k3/8/8/pP6/8/8/8/4K3", 0, 1, 0},
  };
  for (const MoveCase& c : cases) PlayCase(c, true);
}

// Chess960 castling: the king to g1 or c1 and the rook to f1 or d1 from
// wherever they stand, also when one of them does not move or each lands
// on the other's square; and the rights of the rooks' own home squares.
TEST_F(MakeMoveTest, Chess960MovesAndTheirTakeBacks) {
  const char* kingOnG1 = "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R5KR w HAha - 3 1";
  const char* kingOnC8 = "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R5KR b HAha - 3 1";
  const char* rookOnG1 = "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1";
  const char* kingOnB1 = "rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w HAha - 5 1";
  const char* rooksStay = "3rkr2/pppppppp/8/8/8/8/PPPPPPPP/3RKR2 w FDfd - 0 1";
  const MoveCase cases[] = {
      {kingOnG1, "g1g1", MOVE_CASTLE_K, "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1", 12, 0, 0},
      {kingOnG1, "g1c1", MOVE_CASTLE_Q, "r1k4r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R", 12, 0, 0},
      {kingOnC8, "c8c8", MOVE_CASTLE_Q, "2kr3r/pppppppp/8/8/8/8/PPPPPPPP/R5KR", 3, 0, 0},
      {kingOnC8, "c8g8", MOVE_CASTLE_K, "r4rk1/pppppppp/8/8/8/8/PPPPPPPP/R5KR", 3, 0, 0},
      {rookOnG1, "f1g1", MOVE_CASTLE_K, "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3RK1", 12, 0, 0},
      {rookOnG1, "f1c1", MOVE_CASTLE_Q, "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/2KR2R1", 12, 0, 0},
      {kingOnB1, "b1c1", MOVE_CASTLE_Q, "rk5r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R", 12, 0, 0},
      {kingOnB1, "b1g1", MOVE_CASTLE_K, "rk5r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1", 12, 0, 0},
      {rooksStay, "e1g1", MOVE_CASTLE_K, "3rkr2/pppppppp/8/8/8/8/PPPPPPPP/3R1RK1", 12, 0, 0},
      {rooksStay, "e1c1", MOVE_CASTLE_Q, "3rkr2/pppppppp/8/8/8/8/PPPPPPPP/2KR1R2", 12, 0, 0},
      // A rook leaving its home, or taken there, ends its right; a piece
      // leaving a corner that is no rook's home ends none.
      {kingOnB1, "h1g1", 0, "rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK4R1", 14, 0, 0},
      {"rk5r/8/8/8/8/8/1b6/RK5R b HAha - 0 1", "b2a1", CAP, "rk5r/8/8/8/8/8/8/bK5R", 13, 0, 0},
      {"1r2k1r1/8/8/8/8/8/8/1R2K1RN w GBgb - 5 1", "h1g3", 0, "1r2k1r1/8/8/8/8/6N1/8/1R2K1R1", 15,
       0, 6},
  };
  testEngine.session.chess960 = true;
  for (const MoveCase& c : cases) PlayCase(c, false);
}

TEST_F(MakeMoveTest, KeyAfterE2E4) {
  Play("e2e4", 0);
  EXPECT_EQ(pos.hashKey, 0x11c219a6d6579b65ULL);
  EXPECT_EQ(pos.keyHistory[KEY_HISTORY_PLY0 + 1], 0x94984026b52ec8f6ULL);
  TakeBackAll();
}

TEST_F(MakeMoveTest, PromotedEntryStandsJustBeforeTheKing) {
  ASSERT_TRUE(SetupPosition(testEngine, pos, "r3k3/1P6/8/8/8/8/8/R2QK3 w - - 0 1"));
  const int pawn = MoveIndex(HandMove(pos, "b7a8", 0));
  Play("b7a8", CAP | PROMO_KNIGHT);
  const PieceList& white = pos.pieceLists[WHITE];
  EXPECT_EQ(white.prev[pos.kingIter[WHITE].index], pawn);
  EXPECT_EQ(white.square[white.prev[pawn]], SQ_D1);  // behind the queen
  EXPECT_EQ(pos.material.weight[WHITE], 6 + 12 + 4);
  EXPECT_EQ(pos.material.weight[BLACK], 0);
  TakeBackAll();
}

// Captures, en passant both ways, a promotion that takes a rook, castling
// on both sides and captures of the promoted piece's neighbours, all taken
// back in reverse.
TEST_F(MakeMoveTest, GameLineAndItsTakeBack) {
  const struct {
    const char* move;
    unsigned flags;
  } line[] = {{"e2e4", 0},
              {"d7d5", 0},
              {"e4d5", CAP},
              {"c7c5", 0},
              {"d5c6", EP},
              {"g8f6", 0},
              {"c6b7", CAP},
              {"c8g4", 0},
              {"b7a8", CAP | PROMO_QUEEN},
              {"e7e6", 0},
              {"g1f3", 0},
              {"f8c5", 0},
              {"f1c4", 0},
              {"e8g8", MOVE_CASTLE_K},
              {"e1g1", MOVE_CASTLE_K},
              {"d8d2", CAP},
              {"b1d2", CAP},
              {"g4f3", CAP},
              {"a8b8", CAP},
              {"f3d1", CAP}};
  for (const auto& step : line) Play(step.move, step.flags);
  EXPECT_EQ(Placement(pos), "1Q3rk1/p4ppp/4pn2/2b5/2B5/8/PPPN1PPP/R1Bb1RK1");
  TakeBackAll();
}

// The state stack ends at ply 99: the deepest make starts at ply 98.
TEST_F(MakeMoveTest, DeepestPly) {
  const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  for (int i = 0; pos.ply < STATE_PLY_MAX; i++) Play(shuffle[i % 4], 0);
  TakeBackAll();
}

// A colour with more than 32 pieces (a FEN can set it up): the pieces past
// the list's capacity have no entry and no key.
TEST_F(MakeMoveTest, PiecesBeyondTheListsCapacity) {
  const struct {
    const char* fen;
    const char* move;
    unsigned flags;
  } cases[] = {
      {"3Q3K/8/3n4/8/pppppppp/pppppppp/pppppppp/rnbqkbnr w - - 0 1", "d8d6", CAP},
      {"7K/8/8/3pP3/pppppppp/pppppppp/pppppppp/rnbqkbnr w - d6 0 1", "e5d6", EP},
      {"r3k2r/8/8/8/pppppp1K/pppppppp/pppppppp/nnnnnnnn b k - 0 1", "e8g8", MOVE_CASTLE_K},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    ASSERT_EQ(pos.pieceLists[BLACK].used, PieceList::MAX_PIECES);
    Play(c.move, c.flags);
    if (c.flags & MOVE_CAPTURE) {
      EXPECT_EQ(pos.stateStack[pos.ply].capturedIndex, 0);
      EXPECT_EQ(pos.material.pieces[BLACK], 32);
    } else {
      EXPECT_EQ(pos.stateStack[pos.ply].castleRookIndex, 0);
    }
    EXPECT_EQ(pos.pieceLists[BLACK].count, PieceList::MAX_PIECES);
    TakeBackAll();
  }
}

// Positions set up without kings: the king entry is the last, most
// valuable entry, possibly the promoting pawn itself, or 0 for an empty
// list; it may even be captured before its side promotes.
TEST_F(MakeMoveTest, PromotionsWithoutAKing) {
  const struct {
    const char* fen;
    std::vector<const char*> moves;  // "b7b8q": a promotion; "a8a1x": a capture
  } cases[] = {
      {"8/1P6/8/8/8/8/P7/8 w - - 0 1", {"b7b8n"}},   // the pawn is the king entry
      {"8/P7/8/8/8/8/8/8 w - - 0 1", {"a7a8q"}},     // and the only entry
      {"8/1P6/8/8/8/8/8/R7 w - - 0 1", {"b7b8q"}},   // a rook is the king entry
      {"8/1P6/8/8/8/8/8/R6k w - - 0 1", {"b7b8r"}},  // Black has a king, White none
      {"r7/1P6/8/8/8/8/8/R7 b - - 0 1", {"a8a1x", "b7b8q", "a1a8", "b8a8x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fen);
    ASSERT_TRUE(SetupPosition(testEngine, pos, c.fen));
    bool kingEntryTaken = false;
    for (const char* text : c.moves) {
      const std::string move(text, 4);
      unsigned flags = 0;
      switch (text[4]) {
        case 'q': flags = PROMO_QUEEN; break;
        case 'n': flags = PROMO_KNIGHT; break;
        case 'r': flags = PROMO_ROOK; break;
        case 'x': flags = CAP; break;
      }
      const KingIter& theirs = pos.kingIter[1 - pos.wtm];
      if (flags == CAP && theirs.index != 0 &&
          pos.pieceLists[1 - pos.wtm].square[theirs.index] == SquareNamed(text + 2))
        kingEntryTaken = true;
      Play(move.c_str(), flags, !kingEntryTaken);
    }
    TakeBackAll();
  }
}

// The caller's share of a null move: the count and, with an en-passant
// file, the key around it, and the record's to and epFile afterwards.
TEST_F(MakeMoveTest, NullMoveAndItsTakeBack) {
  const char* fens[] = {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
                        "4k3/8/8/8/3pP3/8/8/4K3 b - e3 6 1"};
  for (const char* fen : fens) {
    SCOPED_TRACE(fen);
    ASSERT_TRUE(SetupPosition(testEngine, pos, fen));
    PositionSnapshot before;
    SavePosition(pos, before);
    const uint16_t reversible = pos.reversibleMoves;
    const Square to = pos.stateStack[pos.ply].to;
    const uint8_t epFile = pos.stateStack[pos.ply].epFile;
    pos.reversibleMoves = 0;
    MakeNullMove(pos);
    if (epFile != 0) pos.hashKey = CalcHashKey(pos);
    EXPECT_EQ(pos.wtm, WHITE);
    EXPECT_EQ(pos.ply, 1);
    EXPECT_EQ(pos.stateStack[0].to, NULL_MOVE_TO);
    EXPECT_EQ(pos.stateStack[1].epFile, 0);
    EXPECT_EQ(pos.stateStack[1].castling, pos.stateStack[0].castling);
    std::string why;
    EXPECT_TRUE(PositionIsConsistent(pos, &why)) << why;
    if (epFile == 0) {
      EXPECT_EQ(pos.hashKey, ~before.hashKey);
    }
    EXPECT_EQ(pos.keyHistory[KEY_HISTORY_PLY0 + 1], ~before.hashKey);

    UnmakeNullMove(pos);
    pos.reversibleMoves = reversible;
    pos.stateStack[pos.ply].to = to;
    pos.stateStack[pos.ply].epFile = epFile;
    if (epFile != 0) pos.hashKey = CalcHashKey(pos);
    EXPECT_TRUE(SameAsSnapshot(pos, before));
  }
}

}  // namespace
