#include "search/ordering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/position.h"
#include "core/same_position.h"
#include "core/snapshot.h"
#include "engine/session.h"
#include "movegen/movegen.h"
#include "search/pick_move.h"
#include "search/pv.h"
#include "search/stats.h"
#include "search/tables.h"
#include "test_state.h"

namespace {

std::string SquareText(int sq) {
  return std::string{static_cast<char>('a' + FileOf(sq)), static_cast<char>('1' + RankOf(sq))};
}

// Both sides of a middlegame with castlings and captures of every kind, en
// passant, and promotions with and without a capture: the lists the
// scoring-while-generating tests compare.
const char* const MIXED_FENS[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "n1r1k3/1P4P1/8/8/8/8/1p4p1/N1R1K3 b - - 0 1",
    "n1r1k3/1P4P1/8/8/8/8/1p4p1/N1R1K3 w - - 0 1",
};

class OrderingTest : public EngineTest {
 protected:
  void SetUp() override {
    NewGame(testEngine, w, pos);
    ClearKillers(w);
    ClearHistory(w);
    ClearPvTable(w);
    ClearSearchStats(w);
  }
  void TearDown() override {
    pos.ply = 0;
    ClearKillers(w);
    ClearHistory(w);
    ClearPvTable(w);
  }

  void Set(const char* fen) { ASSERT_TRUE(SetupPosition(testEngine, pos, fen)) << fen; }

  // "e7e8q": the origin is the mover's list square in the current position.
  std::string Text(Move move) {
    static constexpr char PROMO_LETTERS[] = " qnrb";
    const int index = MoveIndex(move);
    std::string text = index <= PieceList::MAX_PIECES
                           ? SquareText(pos.pieceLists[pos.wtm].square[index])
                           : std::string("??");
    text += SquareText(MoveTo(move));
    if (MovePromo(move) != PROMO_NONE) text += PROMO_LETTERS[MovePromo(move)];
    return text;
  }

  // Generates with scores; fails the test on a text the list lacks.
  Move Scored(const std::string& text, const Move* hashMove = nullptr) {
    count = GenerateMoves(pos, list);
    OrderMoves(w, list, count, hashMove);
    return Find(text);
  }
  Move CaptureScored(const std::string& text) {
    count = GenerateCaptures(pos, list);
    OrderCaptures(w, list, count);
    return Find(text);
  }
  Move Find(const std::string& text) {
    for (int k = 0; k < count; k++)
      if (Text(list[k]) == text) return list[k];
    ADD_FAILURE() << "no move " << text;
    return MOVE_NONE;
  }
  // The quiet move of the current position, unscored.
  Move Plain(const std::string& text) {
    count = GenerateMoves(pos, list);
    return Find(text);
  }

  // Every move PickMove hands out, as text.
  std::string PickAll(bool& found, const HashEntry& entry, bool capturesOnly,
                      unsigned* picked = nullptr) {
    std::string text;
    unsigned count = PICK_COUNT_UNKNOWN;
    unsigned n = 0;
    for (unsigned i = 0; i < count; i++) {
      const Move m = PickMove(w, picks, i, count, found, entry, pos.wtm, capturesOnly);
      if (m == MOVE_NONE) break;
      if (!text.empty()) text += ' ';
      text += Text(m);
      n++;
    }
    if (picked) *picked = n;
    return text;
  }

  MoveList list;
  PickList picks;
  int count = 0;
};

// Scores of the main search's order, no hash move, nothing remembered.
struct ScoreCase {
  const char* what;
  const char* fen;
  const char* move;
  unsigned score;
};

const ScoreCase MAIN_SCORES[] = {
    {"pawn takes queen", "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 203},
    {"knight takes bishop", "4k3/8/8/3b4/8/4N3/8/4K3 w - - 0 1", "e3d5", 201},
    {"pawn takes pawn", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 200},
    {"queen takes an undefended knight: the exchange wins", "4k3/8/8/3n4/8/8/8/3QK3 w - - 0 1",
     "d1d5", 201},
    {"queen takes a defended pawn", "4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 55},
    {"rook takes a defended knight", "4k3/8/2p5/3n4/8/8/8/3RK3 w - - 0 1", "d1d5", 10},
    {"king takes an undefended pawn", "4k3/8/8/8/8/3p4/4K3/8 w - - 0 1", "e2d3", 200},
    {"king takes a defended pawn", "4k3/8/8/8/2p5/3p4/4K3/8 w - - 0 1", "e2d3", 0},
    {"queen promotion", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", 237},
    {"queen promotion taking a rook", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8q", 239},
    {"knight promotion", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8n", 212},
    {"bishop promotion", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8b", 212},
    {"rook promotion", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8r", 218},
    {"quiet pawn double step", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4",
     116},
    {"quiet knight move", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", 121},
    {"a piece-square loss halves towards zero",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "b2b3", 89},
    {"black reads the table mirrored", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
     "e7e5", 116},
    {"castling is quiet", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", 111},
    {"en passant is quiet", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 98},
};

TEST_F(OrderingTest, MainSearchScores) {
  for (const ScoreCase& c : MAIN_SCORES) {
    Set(c.fen);
    PositionSnapshot before;
    SavePosition(pos, before);
    EXPECT_EQ(MoveScore(Scored(c.move)), c.score) << c.what;
    // The exchange tests inside the scoring leave the position as it was.
    EXPECT_TRUE(PositionIs(pos, before)) << c.what;
  }
}

const ScoreCase CAPTURE_SCORES[] = {
    {"pawn takes queen", "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 203},
    {"queen takes an undefended knight: no exchange test", "4k3/8/8/3n4/8/8/8/3QK3 w - - 0 1",
     "d1d5", 40},
    {"king takes a pawn", "4k3/8/8/8/8/3p4/4K3/8 w - - 0 1", "e2d3", 1},
    {"king takes a queen", "4k3/8/8/8/8/3q4/4K3/8 w - - 0 1", "e2d3", 12},
    {"en passant takes nothing on its square", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 5},
    {"queen promotion push", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", 237},
};

TEST_F(OrderingTest, CaptureScores) {
  for (const ScoreCase& c : CAPTURE_SCORES) {
    Set(c.fen);
    EXPECT_EQ(MoveScore(CaptureScored(c.move)), c.score) << c.what;
  }
}

// Scoring keeps the generator's list and order: a2a3 scored by its
// piece-square gain, the hash move b2b4 first of all.
TEST_F(OrderingTest, InitialListScoredInPlace) {
  NewGame(testEngine, w, pos);
  count = GenerateMoves(pos, list);
  ASSERT_EQ(count, 20);
  Move hash = list[3];
  OrderMoves(w, list, count, &hash);
  EXPECT_EQ(Text(list[0]), "a2a3");
  EXPECT_EQ(MoveScore(list[0]), 96u);
  EXPECT_EQ(Text(list[3]), "b2b4");
  EXPECT_EQ(MoveScore(list[3]), 255u);
}

TEST_F(OrderingTest, KingCaptureComesFirstAndLeavesTheRestUnscored) {
  // White's list runs pawn, knight, rook, king: the pawn's and the knight's
  // captures are scored, the rook's king capture gets 255, and the king's
  // capture after it keeps the generator's 0.
  Set("R3k3/8/8/3q4/4P3/1p6/7p/2N3K1 w - - 0 1");
  count = GenerateCaptures(pos, list);
  OrderCaptures(w, list, count);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(Text(list[0]) + " " + Text(list[1]) + " " + Text(list[2]) + " " + Text(list[3]),
            "e4d5 c1b3 a8e8 g1h2");
  EXPECT_EQ(MoveScore(list[0]), 203u);
  EXPECT_EQ(MoveScore(list[1]), 15u);
  EXPECT_EQ(MoveScore(list[2]), 255u);
  EXPECT_EQ(MoveScore(list[3]), 0u);
}

TEST_F(OrderingTest, HashMoveKillersAndPvMove) {
  const Move e4 = Plain("e2e4");
  const Move d4 = Plain("d2d4");
  const Move nf3 = Plain("g1f3");
  const Move nc3 = Plain("b1c3");
  w.killers[0][0] = d4;
  w.killers[0][1] = nf3;
  w.pvTable[0].moves[0] = nc3;  // read even though the row's length is 0
  EXPECT_EQ(MoveScore(Scored("e2e4", &e4)), 255u);
  EXPECT_EQ(MoveScore(Find("d2d4")), 199u);
  EXPECT_EQ(MoveScore(Find("g1f3")), 198u);
  EXPECT_EQ(MoveScore(Find("b1c3")), 197u);
  EXPECT_EQ(MoveScore(Find("a2a3")), 96u);
  // A killer with its score byte set still matches; another ply's do not.
  w.killers[0][0] = WithScore(d4, 77);
  EXPECT_EQ(MoveScore(Scored("d2d4")), 199u);
  w.killers[0][0] = MOVE_NONE;
  w.killers[1][0] = e4;
  EXPECT_EQ(MoveScore(Scored("e2e4")), 116u);
  EXPECT_EQ(MoveScore(Find("d2d4")), 116u);
}

TEST_F(OrderingTest, HistoryRanksQuietMovesOverTheListsRange) {
  const Square e4 = MakeSquare(4, 3), f3 = MakeSquare(5, 2), a3 = MakeSquare(0, 2);
  // Counters of 3 or less leave the piece-square scores alone.
  w.history[WHITE][PAWN][e4] = 3;
  w.history[WHITE][KNIGHT][f3] = 3;
  EXPECT_EQ(MoveScore(Scored("e2e4")), 116u);
  EXPECT_EQ(MoveScore(Find("g1f3")), 121u);

  // 128 + (h - smallest) * 64 / (largest - smallest + 1), smallest 0 here.
  w.history[WHITE][PAWN][e4] = 100;
  w.history[WHITE][KNIGHT][f3] = 10;
  w.history[BLACK][PAWN][a3] = 1000;  // the other side's counters play no part
  EXPECT_EQ(MoveScore(Scored("e2e4")), 128u + 6400u / 101u);
  EXPECT_EQ(MoveScore(Find("g1f3")), 128u + 640u / 101u);
  EXPECT_EQ(MoveScore(Find("a2a3")), 96u);

  // A killer keeps its score and its counter stays out of the range.
  w.killers[0][0] = Plain("e2e4");
  EXPECT_EQ(MoveScore(Scored("e2e4")), 199u);
  EXPECT_EQ(MoveScore(Find("g1f3")), 128u + 640u / 11u);
}

TEST_F(OrderingTest, HistoryRangeOfTheWholeCounterWidth) {
  // Counters from 0 to the largest value: the range is 2^32, which 32 bits
  // cannot hold. The product still wraps as 32-bit arithmetic does.
  const Square e4 = MakeSquare(4, 3), f3 = MakeSquare(5, 2);
  w.history[WHITE][PAWN][e4] = UINT32_MAX;
  w.history[WHITE][KNIGHT][f3] = 1u << 30;
  EXPECT_EQ(MoveScore(Scored("e2e4")), 128u);
  EXPECT_EQ(MoveScore(Find("g1f3")), 128u);
  EXPECT_EQ(MoveScore(Find("a2a3")), 96u);
}

TEST_F(OrderingTest, PlyOutsideTheTablesHasNoKillersOrPv) {
  // Scored and recorded by hand: the generator reads the state record of
  // the ply, and there is none past the last.
  const Move e4 = Plain("e2e4");
  const int e4At = static_cast<int>(std::find(list, list + count, e4) - list);
  w.killers[KILLER_PLIES - 1][0] = e4;
  pos.ply = KILLER_PLIES - 1;
  OrderMoves(w, list, count, nullptr);
  EXPECT_EQ(MoveScore(list[e4At]), 199u);
  pos.ply = KILLER_PLIES;
  OrderMoves(w, list, count, nullptr);
  EXPECT_EQ(MoveScore(list[e4At]), 116u);
  RecordCutoff(w, e4, 2, 0);
  pos.ply = 0;
  EXPECT_EQ(w.killers[KILLER_PLIES - 1][0], e4);
  EXPECT_EQ(w.killers[KILLER_PLIES - 1][1], MOVE_NONE);
  EXPECT_EQ(w.history[WHITE][PAWN][MakeSquare(4, 3)], 5u);
  EXPECT_EQ(w.stats.cuts, 1u);
}

TEST_F(OrderingTest, RecordCutoffKillersHistoryAndCounts) {
  const Move e4 = Plain("e2e4"), d4 = Plain("d2d4"), nf3 = Plain("g1f3");
  const Square e4sq = MakeSquare(4, 3);
  RecordCutoff(w, e4, 3, 0);
  EXPECT_EQ(w.killers[0][0], e4);
  EXPECT_EQ(w.killers[0][1], MOVE_NONE);
  EXPECT_EQ(w.history[WHITE][PAWN][e4sq], 10u);  // depth 3: 3 * 3 + 1

  RecordCutoff(w, d4, 1, 2);  // a new killer pushes slot 0 into slot 1
  EXPECT_EQ(w.killers[0][0], d4);
  EXPECT_EQ(w.killers[0][1], e4);
  RecordCutoff(w, WithScore(e4, 150), 2, 4);  // slot 1 cutting again stays put
  EXPECT_EQ(w.killers[0][0], d4);
  EXPECT_EQ(w.killers[0][1], e4);
  EXPECT_EQ(w.history[WHITE][PAWN][e4sq], 15u);
  RecordCutoff(w, d4, 1, 5);  // slot 0 cutting again stays put
  EXPECT_EQ(w.killers[0][0], d4);
  EXPECT_EQ(w.killers[0][1], e4);
  RecordCutoff(w, nf3, 1, 1);
  EXPECT_EQ(w.killers[0][0], nf3);
  EXPECT_EQ(w.killers[0][1], d4);
  EXPECT_EQ(w.killers[1][0], MOVE_NONE);

  EXPECT_EQ(w.stats.cuts, 5u);
  EXPECT_EQ(w.stats.cutsByIndex[0], 1u);
  EXPECT_EQ(w.stats.cutsByIndex[1], 1u);
  EXPECT_EQ(w.stats.cutsByIndex[2], 1u);
  EXPECT_EQ(w.stats.cutsByIndex[3], 0u);
  EXPECT_EQ(w.stats.cutsByIndex[4], 1u);

  // A capture, a castling, a promotion: counted, nothing remembered.
  Set("r3k3/1P6/8/8/8/8/8/4K2R w K - 0 1");
  ClearKillers(w);
  ClearHistory(w);
  const uint64_t before = w.stats.cuts;
  count = GenerateMoves(pos, list);
  for (const char* text : {"b7a8q", "e1g1", "b7b8n"}) RecordCutoff(w, Find(text), 4, 0);
  EXPECT_EQ(w.stats.cuts, before + 3);
  EXPECT_EQ(w.killers[0][0], MOVE_NONE);
  for (auto& byType : w.history[WHITE])
    for (uint32_t h : byType) EXPECT_EQ(h, 0u);
}

TEST_F(OrderingTest, RecordCutoffWithoutKings) {
  Set("8/8/8/8/8/p7/P6P/8 w - - 0 1");
  RecordCutoff(w, Plain("h2h3"), 2, 0);
  EXPECT_EQ(w.history[WHITE][PAWN][MakeSquare(7, 2)], 5u);
  // An index that names no piece (the sentinel) is remembered as a killer
  // but reaches no counter.
  RecordCutoff(w, MakeMoveWord(MakeSquare(7, 3), 0, 0), 2, 0);
  EXPECT_EQ(w.history[WHITE][NO_TYPE][MakeSquare(7, 3)], 0u);
}

TEST_F(OrderingTest, PickMoveInitialPositionOrder) {
  bool found = false;
  EXPECT_EQ(PickAll(found, HashEntry{}, false),
            "g1f3 b1c3 d2d4 e2e4 d2d3 e2e3 g1h3 b1a3 h2h3 a2a3 h2h4 a2a4 g2g4 c2c4 b2b4 f2f4 "
            "g2g3 b2b3 f2f3 c2c3");
}

TEST_F(OrderingTest, PickMoveHashMoveFirstThenTheRest) {
  Set("4k3/8/8/3q4/4P3/8/8/R3K3 w - - 0 1");
  HashEntry entry{};
  entry.move = WithScore(Plain("a1a2"), 42);
  bool found = true;
  unsigned count = PICK_COUNT_UNKNOWN;
  // Handed out as stored, before anything is generated.
  EXPECT_EQ(PickMove(w, picks, 0, count, found, entry, pos.wtm, false), entry.move);
  EXPECT_EQ(count, PICK_COUNT_UNKNOWN);
  EXPECT_TRUE(found);

  const Move second = PickMove(w, picks, 1, count, found, entry, pos.wtm, false);
  EXPECT_EQ(Text(second), "e4d5");
  EXPECT_EQ(static_cast<int>(count), GenerateMoves(pos, list));
  EXPECT_TRUE(SameMove(picks[0], entry.move));  // among the moves handed out
  EXPECT_EQ(MoveScore(picks[0]), 255u);
  std::set<std::string> seen{Text(entry.move), Text(second)};
  unsigned last = MoveScore(second);
  for (unsigned i = 2; i < count; i++) {
    const Move m = PickMove(w, picks, i, count, found, entry, pos.wtm, false);
    ASSERT_NE(m, MOVE_NONE);
    EXPECT_LE(MoveScore(m), last);
    last = MoveScore(m);
    EXPECT_TRUE(seen.insert(Text(m)).second) << Text(m) << " handed out twice";
  }
  EXPECT_EQ(seen.size(), count);
}

TEST_F(OrderingTest, PickMoveRejectsAForeignHashMove) {
  HashEntry entry{};
  entry.move = MakeMoveWord(MakeSquare(4, 4), 20, 0);  // White lists 16 pieces
  bool found = true;
  const std::string all = PickAll(found, entry, false);
  EXPECT_FALSE(found);
  bool none = false;
  EXPECT_EQ(all, PickAll(none, HashEntry{}, false));
}

TEST_F(OrderingTest, PickMoveHashMoveIsTheOnlyMove) {
  // No kings; the h-pawn's single step is the only move.
  Set("8/8/8/8/7p/p7/P6P/8 w - - 0 1");
  HashEntry entry{};
  entry.move = Plain("h2h3");
  ASSERT_EQ(count, 1);
  bool found = true;
  unsigned picked = 0;
  EXPECT_EQ(PickAll(found, entry, false, &picked), "h2h3");
  EXPECT_EQ(picked, 1u);
}

TEST_F(OrderingTest, PickMoveNodeWithoutMoves) {
  // No capture at all, and then no move at all: nothing is read past the
  // empty list, and the count says so.
  bool found = false;
  unsigned count = PICK_COUNT_UNKNOWN;
  for (int k = 0; k < MAX_MOVES; k++) picks[k] = MakeMoveWord(0, 1, 0, 200);
  EXPECT_EQ(PickMove(w, picks, 0, count, found, HashEntry{}, pos.wtm, true), MOVE_NONE);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(PickMove(w, picks, 1, count, found, HashEntry{}, pos.wtm, true), MOVE_NONE);

  Set("8/8/8/8/8/p7/P7/8 w - - 0 1");
  count = PICK_COUNT_UNKNOWN;
  EXPECT_EQ(PickMove(w, picks, 0, count, found, HashEntry{}, pos.wtm, false), MOVE_NONE);
  EXPECT_EQ(count, 0u);
  // A pick past an unknown count has no list to choose from.
  count = PICK_COUNT_UNKNOWN;
  EXPECT_EQ(PickMove(w, picks, 3, count, found, HashEntry{}, pos.wtm, false), MOVE_NONE);
}

TEST_F(OrderingTest, PickMoveQuiescenceList) {
  Set("4k3/8/2p5/3p4/4P3/8/8/3QK3 w - - 0 1");
  bool found = false;
  EXPECT_EQ(PickAll(found, HashEntry{}, true), "e4d5 d1d5");
}

// Scoring while generating must give the list and scores of generating,
// then scoring: every kind of move (castlings, promotions with and without
// a capture, en passant, captures that need their exchange), with killers,
// a principal-variation move, history counters and a table move in play.
TEST_F(OrderingTest, GenerateOrderedMovesIsGenerateThenOrder) {
  std::vector<const char*> fens(std::begin(MIXED_FENS), std::end(MIXED_FENS));
  fens.push_back("4k3/8/2p5/3n4/8/8/8/3QK2R w K - 0 1");
  for (const char* fen : fens) {
    Set(fen);
    count = GenerateMoves(pos, list);
    ASSERT_GT(count, 4) << fen;
    for (int k = 0; k < count; k++)
      w.history[pos.wtm][TypeOf(pos.board[pos.pieceLists[pos.wtm].square[MoveIndex(list[k])]])]
               [MoveTo(list[k])] = static_cast<uint32_t>(k * 7 % 23);
    w.killers[pos.ply][0] = list[count - 1];
    w.killers[pos.ply][1] = list[count / 3];
    w.pvTable[pos.ply].moves[0] = list[1];
    for (const int hashAt : {-1, 0, count / 2}) {
      MoveList expected;
      std::copy(list, list + count, expected);
      const Move* hash = hashAt >= 0 ? &expected[hashAt] : nullptr;
      const Move hashMove = hash ? *hash : MOVE_NONE;
      OrderMoves(w, expected, count, hash);
      MoveList ordered;
      ASSERT_EQ(GenerateOrderedMoves(w, ordered, hash ? &hashMove : nullptr), count) << fen;
      for (int k = 0; k < count; k++)
        EXPECT_EQ(ordered[k], expected[k])
            << fen << " move " << Text(expected[k]) << " hash at " << hashAt;
    }
  }
}

// The same for the quiescence list: captures by every kind of piece, en
// passant, queen promotions with and without a capture (the others left
// out), and a king capture with moves listed after it.
TEST_F(OrderingTest, GenerateOrderedCapturesIsGenerateThenOrder) {
  std::vector<const char*> fens(std::begin(MIXED_FENS), std::end(MIXED_FENS));
  fens.insert(fens.end(),
              {"R3k3/8/8/3q4/4P3/1p6/7p/2N3K1 w - - 0 1", "4k3/8/8/8/8/3q4/4K3/8 w - - 0 1"});
  for (const char* fen : fens) {
    Set(fen);
    MoveList expected;
    const int n = GenerateCaptures(pos, expected);
    ASSERT_GT(n, 0) << fen;
    OrderCaptures(w, expected, n);
    MoveList ordered;
    ASSERT_EQ(GenerateOrderedCaptures(w, ordered), n) << fen;
    for (int k = 0; k < n; k++)
      EXPECT_EQ(ordered[k], expected[k]) << fen << " move " << Text(expected[k]);
  }
}

// The picker's order against a plain selection sort of the same scored
// list, with and without a table move: ties and the moves the swaps carry
// along must come out the same, on short lists and long ones alike.
TEST_F(OrderingTest, PickMoveOrderIsTheSelectionSorts) {
  const char* const fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r1bq1rk1/pp2nppp/2n1p3/2ppP3/3P4/P1PB1N2/2P2PPP/R1BQK2R b KQ - 1 8",
      "1Q6/3Q4/5Q2/7Q/2Q5/4Q3/6Q1/k1K5 w - - 0 1",  // a list longer than the index holds
  };
  for (const char* fen : fens) {
    Set(fen);
    w.history[pos.wtm][KNIGHT][MakeSquare(5, 2)] = 40;
    w.history[pos.wtm][PAWN][MakeSquare(4, 3)] = 40;
    for (const bool withHash : {false, true}) {
      count = GenerateMoves(pos, list);
      const Move hash = list[count / 2];
      OrderMoves(w, list, count, withHash ? &hash : nullptr);
      int first = 0;
      std::string expected;
      if (withHash) {
        std::swap(list[0], list[count / 2]);
        expected = Text(hash);
        first = 1;
      }
      for (int i = first; i < count; i++) {
        int best = i;
        for (int k = i + 1; k < count; k++)
          if (MoveScore(list[k]) > MoveScore(list[best])) best = k;
        std::swap(list[i], list[best]);
        if (!expected.empty()) expected += ' ';
        expected += Text(list[i]);
      }
      HashEntry entry{};
      entry.move = hash;
      bool found = withHash;
      EXPECT_EQ(PickAll(found, entry, false), expected) << fen << (withHash ? " with" : "");
    }
  }
}

TEST_F(OrderingTest, PickMoveListLongerThan256) {
  // Promoted pieces make a list no game reaches.
  Set("QQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/kQQQQKQQ w - - 0 1");
  count = GenerateMoves(pos, list);
  ASSERT_GT(count, 256);
  bool found = false;
  unsigned picked = 0;
  PickAll(found, HashEntry{}, false, &picked);
  EXPECT_EQ(static_cast<int>(picked), count);
}

TEST_F(OrderingTest, UpdatePvCopiesTheChildsRow) {
  const Move a = MakeMoveWord(1, 1, 0), b = MakeMoveWord(2, 2, 0), c = MakeMoveWord(3, 3, 0);
  w.pvTable[2].length = 2;
  w.pvTable[2].moves[0] = b;
  w.pvTable[2].moves[1] = c;
  pos.ply = 2;
  UpdatePV(w, a);
  EXPECT_EQ(w.pvTable[1].length, 3);
  EXPECT_EQ(w.pvTable[1].moves[0], a);
  EXPECT_EQ(w.pvTable[1].moves[1], b);
  EXPECT_EQ(w.pvTable[1].moves[2], c);

  // An empty child row gives a line of one move.
  pos.ply = 3;
  UpdatePV(w, c);
  EXPECT_EQ(w.pvTable[2].length, 1);
  EXPECT_EQ(w.pvTable[2].moves[0], c);

  // The deepest row: its parent gets the move and the row.
  pos.ply = PV_ROWS - 1;
  w.pvTable[pos.ply].length = 1;
  w.pvTable[pos.ply].moves[0] = b;
  UpdatePV(w, a);
  EXPECT_EQ(w.pvTable[pos.ply - 1].length, 2);

  // A full child row is cut at the row's end.
  pos.ply = 5;
  w.pvTable[5].length = PV_MOVES_MAX;
  for (int k = 0; k < PV_MOVES_MAX; k++) w.pvTable[5].moves[k] = b;
  w.pvTable[5].moves[PV_MOVES_MAX - 1] = c;
  UpdatePV(w, a);
  EXPECT_EQ(w.pvTable[4].length, PV_MOVES_MAX);
  EXPECT_EQ(w.pvTable[4].moves[0], a);
  EXPECT_EQ(w.pvTable[4].moves[PV_MOVES_MAX - 1], b);

  // The root has no row above it; past the last row nothing is written.
  const PvRow rowZero = w.pvTable[0];
  pos.ply = 0;
  UpdatePV(w, a);
  pos.ply = PV_ROWS;
  UpdatePV(w, a);
  EXPECT_EQ(w.pvTable[0].length, rowZero.length);
  EXPECT_EQ(w.pvTable[PV_ROWS - 1].length, 1);
}

}  // namespace
