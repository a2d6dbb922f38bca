#include "search/ordering.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cstddef>

#include "core/position.h"
#include "eval/psq.h"
#include "movegen/capture_walk.h"
#include "movegen/move_walk.h"
#include "movegen/movegen.h"
#include "movegen/see.h"
#include "search/stats.h"
#include "search/tables.h"
#include "search/worker.h"

namespace {

// The square of a side's piece by list index, or -1 when the index names
// no piece on the board (0 is the sentinel).
int MoverSquare(Worker& w, int side, int index) {
  if (index <= 0 || index > PieceList::MAX_PIECES) return -1;
  const int sq = w.pos.pieceLists[side].square[index];
  return OnBoard(sq) ? sq : -1;
}

int PromotionValue(unsigned promo) { return promo < 5 ? PROMOTION_VALUE[promo] : 0; }

// Captures and promotions by what they win on the exchange scale: a = the
// mover's value (0 once the exchange is known to win), v = what it gains.
unsigned ValueScore(int a, int v, bool kingMoves) {
  if (v >= a) return SCORE_CAPTURE_BASE + (v - a / 16) / 32;
  if (kingMoves) return v / 10;
  return (a - v) / 2;
}

// A ply outside the per-ply tables has no killers and no principal variation.
bool PlyInTables(int p) { return p >= 0 && p < KILLER_PLIES && p < PV_ROWS; }

uint32_t& HistoryOf(Worker& w, int side, PieceType type, int to) {
  return w.history[side][type][to];
}

// Opening piece-square value of a piece type for the side to move.
int OpeningPsq(PieceType type, int sq, int side) {
  return pieceSquareTable[type][PsqIndex(sq, side)];
}

// The same by side, type and 0x88 square, so that a move's value is one
// load from its piece's row.
using PsqBySquare = int8_t[2][PIECE_TYPES][BOARD_CELLS];
const auto& OPENING_PSQ_BY_SQUARE = *[] {
  static PsqBySquare table{};
  for (int side : {BLACK, WHITE})
    for (PieceType type = NO_TYPE; type < PIECE_TYPES; type++)
      for (int sq = 0; sq < BOARD_CELLS; sq++)
        if (OnBoard(sq)) table[side][type][sq] = static_cast<int8_t>(OpeningPsq(type, sq, side));
  return &table;
}();

// A quiet move's score by its piece-square gain, in place in the move word,
// and whether the history pass may rescore it: the halving, the wrap to a
// byte and the test are one lookup. Both squares' values are bytes, so the
// gain lies within twice their range.
constexpr int GAIN_MIN = INT8_MIN - INT8_MAX;
constexpr int GAINS = 2 * (INT8_MAX - INT8_MIN) + 1;
struct QuietScore {
  Move scoreBits;
  uint32_t rescorable;
};
constexpr std::array<QuietScore, GAINS> QUIET_SCORES = [] {
  std::array<QuietScore, GAINS> scores{};
  for (int gain = GAIN_MIN; gain < GAIN_MIN + GAINS; gain++) {
    const unsigned score = static_cast<unsigned>(static_cast<int>(SCORE_QUIET_BASE) + gain / 2);
    scores[static_cast<std::size_t>(gain - GAIN_MIN)] = {WithScore(0, score),
                                                         (score & 0xFF) <= SCORE_QUIET_MAX};
  }
  return scores;
}();

}  // namespace

void ClearKillers(Worker& w) {
  for (auto& slots : w.killers)
    for (Move& k : slots) k = MOVE_NONE;
}

void ClearHistory(Worker& w) {
  for (auto& bySide : w.history)
    for (auto& byType : bySide)
      for (uint32_t& h : byType) h = 0;
}

namespace {

// Scores a full move list of the side to move, move by move as it is
// listed: told each piece before its moves, and for each move what stands
// on its target. The quiet moves that have cut off often and the captures
// that need their exchange played out get their final scores once the
// list is complete.
// What the scorer leaves for the end of the list.
struct Rescore {
  int index;
  uint32_t count;
};
struct Exchange {
  int index;
  int moverValue;
  int victimValue;
  bool kingMoves;
};
struct Deferred {
  Rescore rescore[MAX_MOVES];
  Exchange exchanges[MAX_MOVES];
};

// Small enough to live in registers while the generator's walk runs: the
// lists it fills at the end live in Deferred.
class MoveScorer {
 public:
  MoveScorer(Worker& w, Move* list, int count, const Move* hashMove, Deferred& deferred)
      : list_(list),
        rescore_(deferred.rescore),
        exchanges_(deferred.exchanges),
        count_(count),
        historyRows_(w.history[w.pos.wtm]),
        psqRows_(OPENING_PSQ_BY_SQUARE[w.pos.wtm]),
        hash_(hashMove != nullptr ? *hashMove & MOVE_IDENTITY_MASK : MOVE_NONE) {
    const bool plyKnown = PlyInTables(w.pos.ply);
    killer0_ = plyKnown ? w.killers[w.pos.ply][0] & MOVE_IDENTITY_MASK : MOVE_NONE;
    killer1_ = plyKnown ? w.killers[w.pos.ply][1] & MOVE_IDENTITY_MASK : MOVE_NONE;
    pvMove_ = plyKnown ? w.pvTable[w.pos.ply].moves[0] & MOVE_IDENTITY_MASK : MOVE_NONE;
    for (const Move m : {hash_, killer0_, killer1_, pvMove_})
      remembered_ |= uint64_t{1} << (MoveIndex(m) & REMEMBERED_INDEX_MASK);
    history_ = w.history[0][NO_TYPE];
    pos_ = &w.pos;
  }

  // The piece whose moves follow: list index, square (-1 when the index
  // names no piece on the board) and type.
  void Piece(int index, int square, PieceType type) {
    base_ = MakeMoveWord(0, index, 0);
    from_ = static_cast<int16_t>(square);
    type_ = static_cast<uint8_t>(type);
    history_ = historyRows_[type];
    psq_ = psqRows_[type];
    fromPsq_ = square >= 0 ? psq_[square] : 0;
    plain_ = ((remembered_ >> (index & REMEMBERED_INDEX_MASK)) & 1) == 0;
  }

  // A move without flags to an empty square on the board, from a piece on
  // the board.
  void Quiet(int to) {
    const Move m = base_ | static_cast<Move>(to);
    const int k = count_++;
    const unsigned score = plain_ ? 0 : m == hash_ ? SCORE_HASH_MOVE : RememberedScore(m);
    if (score == 0) {
      QuietByGain<true>(m, k, to, true);
      return;
    }
    list_[k] = WithScore(m, score);
  }

  // A plain capture of victim on the board, from a piece on the board.
  void Capture(int to, PieceCode victim) {
    const Move m = base_ | MakeMoveWord(to, 0, MOVE_CAPTURE);
    const int k = count_++;
    if (!plain_ && m == hash_) {
      list_[k] = WithScore(m, SCORE_HASH_MOVE);
      return;
    }
    CaptureByValue(m, k, victim, 0);
  }

  // Any other move (a promotion, en passant, castling), or one read back
  // from a list.
  void Special(int to, PieceCode victim, unsigned flags) {
    Scored(base_ | MakeMoveWord(to, 0, flags), count_++, to, victim, flags);
  }

  // The move at k of a list that holds it already. A Chess960 castling's
  // destination may hold its own king or rook: it takes nothing.
  void Listed(int k) {
    const Move m = list_[k];
    const int to = MoveTo(m);
    const unsigned flags = MoveFlags(m);
    const bool castles = (flags & (MOVE_CASTLE_K | MOVE_CASTLE_Q)) != 0;
    Scored(m, k, to, OnBoard(to) && !castles ? pos_->board[to] : EMPTY, flags);
  }

  int Count() const { return count_; }

  // The scores that wait for the whole list.
  void Finish() {
    for (int p = 0; p < exchangeCount_; p++) {
      const Exchange& e = exchanges_[p];
      int a = e.moverValue;
      int v = e.victimValue;
      const Move m = list_[e.index];
      const int s = SeeMove(*pos_, m);
      if (s > 0) {
        v = s;
        a = 0;
      }
      if (v > VICTIM_VALUE_MAX) {
        list_[e.index] = WithScore(m, 0);
        continue;
      }
      v += PromotionValue(MoveFlags(m) & MOVE_PROMO_MASK);
      list_[e.index] = WithScore(m, ValueScore(a, v, e.kingMoves));
    }
    // Quiet moves that have cut off often rank by their share of the list's
    // history range. The span is formed in 64 bits: counters from 0 to the
    // 32-bit maximum would make it wrap to 0.
    // A span that fits in 32 bits, as nearly every one does, is divided by
    // in 32 bits, which is quicker and gives the same quotient.
    const uint64_t span = static_cast<uint64_t>(largest_) - smallest_ + 1;
    const bool narrow = span <= UINT32_MAX;
    for (int r = 0; r < rescoreCount_; r++) {
      const uint32_t share =
          (rescore_[r].count - smallest_) * SCORE_HISTORY_SPAN;  // wraps as 32-bit
      const uint64_t part = narrow ? share / static_cast<uint32_t>(span) : share / span;
      Move& m = list_[rescore_[r].index];
      m = WithScore(m, SCORE_HISTORY_BASE + static_cast<unsigned>(part));
    }
  }

 private:
  // The score of a killer of the ply or of its principal-variation move; 0
  // for any other move.
  unsigned RememberedScore(Move id) const {
    if (id == killer0_) return SCORE_KILLER_FIRST;
    if (id == killer1_) return SCORE_KILLER_SECOND;
    if (id == pvMove_) return SCORE_PV_MOVE;
    return 0;
  }

  // The general case, every test made. Inlined, so that the scorer's
  // address is never taken and its state stays in registers.
  [[gnu::always_inline]] void Scored(Move m, int k, int to, PieceCode victim, unsigned flags) {
    const Move id = m & MOVE_IDENTITY_MASK;
    unsigned score;
    if (id == hash_) {  // MOVE_NONE, without a hash move, is no move's identity
      score = SCORE_HASH_MOVE;
    } else if (victim != EMPTY || (flags & MOVE_PROMO_MASK)) {
      if (flags & MOVE_CAPTURE) {
        CaptureByValue(m, k, victim, flags & MOVE_PROMO_MASK);
      } else {
        const int v = PromotionValue(flags & MOVE_PROMO_MASK);
        Settle(m, k, to, flags, ValueScore(pieceValue[type_], v, type_ == KING));
      }
      return;
    } else if ((score = RememberedScore(id)) == 0) {
      // En passant is scored here, as a quiet move, but keeps its score.
      QuietByGain<false>(m, k, to, !(flags & MOVE_CAPTURE) && from_ >= 0 && OnBoard(to));
      return;
    }
    Settle(m, k, to, flags, score);
  }

  // A move scored apart from the history pass; a quiet one with a low
  // enough score may yet be rescored by it.
  void Settle(Move m, int k, int to, unsigned flags, unsigned score) {
    list_[k] = WithScore(m, score);
    if (MoveScore(list_[k]) > SCORE_QUIET_MAX || (flags & MOVE_CAPTURE) || from_ < 0 ||
        !OnBoard(to))
      return;
    const uint32_t h = history_[to];
    if (h > HISTORY_MIN_COUNT) rescore_[rescoreCount_++] = {k, h};
  }

  // A capture (with promo, the promotion choice) by the values of mover
  // and victim; one by a dearer piece of a cheaper one waits for its
  // exchange.
  void CaptureByValue(Move m, int k, PieceCode victim, unsigned promo) {
    const int a = pieceValue[type_];
    int v = pieceValue[TypeOf(victim)];
    if (v != 0 && v < a) {
      list_[k] = m;
      exchanges_[exchangeCount_++] = {k, a, v, type_ == KING};
      return;
    }
    if (v > VICTIM_VALUE_MAX) {
      list_[k] = WithScore(m, 0);
      return;
    }
    v += PromotionValue(promo);
    list_[k] = WithScore(m, ValueScore(a, v, type_ == KING));
  }

  // A quiet move by piece-square gain; its history counter widens the
  // list's range and, past the minimum, puts it up for rescoring when
  // rescorable. PLACED: the piece and the target are known to be on the
  // board.
  template <bool PLACED>
  void QuietByGain(Move m, int k, int to, bool rescorable) {
    const bool placed = PLACED || (from_ >= 0 && OnBoard(to));
    const uint32_t h = PLACED || OnBoard(to) ? history_[to] : 0;
    largest_ = std::max(largest_, h);
    smallest_ = std::min(smallest_, h);
    const int gain = placed ? psq_[to] - fromPsq_ : 0;
    const QuietScore& score = QUIET_SCORES[static_cast<std::size_t>(gain - GAIN_MIN)];
    // A move the walk has just made has no score yet.
    list_[k] = (PLACED ? m : m & MOVE_IDENTITY_MASK) | score.scoreBits;
    // Put up by the count's advance, not by a branch: whether a counter has
    // passed the minimum follows no pattern from one move to the next.
    rescore_[rescoreCount_] = {k, h};
    rescoreCount_ += score.rescorable & rescorable & (h > HISTORY_MIN_COUNT);
  }

  Move* list_;
  Rescore* rescore_;
  Exchange* exchanges_;
  int count_;
  // The side to move's rows of the history counters and piece-square
  // values, by piece type.
  const uint32_t (*historyRows_)[HISTORY_SQUARES];
  const int8_t (*psqRows_)[BOARD_CELLS];
  Move hash_;
  Move killer0_;
  Move killer1_;
  Move pvMove_;
  // By piece index (folded onto 64 bits; index 0, which MOVE_NONE names, is
  // no piece's): the pieces that make one of the moves above. The moves of
  // any other piece, plain_, are spared the tests for them.
  static constexpr int REMEMBERED_INDEX_MASK = 63;
  uint64_t remembered_ = 0;
  bool plain_ = false;
  Move base_ = MakeMoveWord(0, -1, 0);  // the piece's index in place
  // Narrow, so that the whole scorer stays small enough to be copied by
  // registers rather than by a call.
  int16_t from_ = -1;
  uint8_t type_ = NO_TYPE;
  int fromPsq_ = 0;
  const uint32_t* history_ = nullptr;
  Position* pos_ = nullptr;
  const int8_t* psq_ = OPENING_PSQ_BY_SQUARE[0][NO_TYPE];
  uint32_t largest_ = 0;
  uint32_t smallest_ = UINT32_MAX;
  int rescoreCount_ = 0;
  int exchangeCount_ = 0;
};

}  // namespace

void OrderMoves(Worker& w, Move* list, int count, const Move* hashMove) {
  assert(count <= MAX_MOVES);
  Deferred deferred;
  MoveScorer scorer(w, list, count, hashMove, deferred);
  // The generator lists each piece's moves together, so what belongs to the
  // mover is looked up once per piece.
  int mover = -1;
  for (int k = 0; k < count; k++) {
    if (MoveIndex(list[k]) != mover) {
      mover = MoveIndex(list[k]);
      const int from = MoverSquare(w, w.pos.wtm, mover);
      scorer.Piece(mover, from, from >= 0 ? TypeOf(w.pos.board[from]) : NO_TYPE);
    }
    scorer.Listed(k);
  }
  scorer.Finish();
}

int GenerateOrderedMoves(Worker& w, MoveList& list, const Move* hashMove) {
  int castles = 0;
  GenerateCastles(w.pos, list, castles);
  Deferred deferred;
  MoveScorer scorer(w, list, castles, hashMove, deferred);
  for (int k = 0; k < castles; k++) {
    const int king = MoveIndex(list[k]);
    scorer.Piece(king, w.pos.pieceLists[w.pos.wtm].square[king], KING);
    scorer.Listed(k);
  }
  scorer = move_walk::PieceMoves(w.pos, scorer);
  scorer.Finish();
  return scorer.Count();
}

namespace {

// Scores a quiescence list by piece values alone, move by move in list
// order: as the walk finds each move, or as a listed one is read back.
class CaptureScorer {
 public:
  explicit CaptureScorer(Move* list) : list_(list) {}

  void Piece(int index, PieceType type) {
    index_ = index;
    moverValue_ = pieceValue[type];
    kingMoves_ = type == KING;
  }
  void Capture(int to, PieceCode victim) {
    Scored(MakeMoveWord(to, index_, MOVE_CAPTURE), victim, 0);
  }
  void Special(int to, PieceCode victim, unsigned flags) {
    Scored(MakeMoveWord(to, index_, flags), victim, flags & MOVE_PROMO_MASK);
  }
  // The next move of a listed quiescence list, told after its piece.
  void Listed(Move m, PieceCode victim) { Scored(m, victim, MovePromo(m)); }

  // A king capture goes first of all, and the moves listed after it keep
  // the generator's 0, as OrderCaptures leaves them.
  int Finish() {
    if (kingCapture_ >= 0) {
      list_[kingCapture_] = WithScore(list_[kingCapture_], SCORE_HASH_MOVE);
      for (int k = kingCapture_ + 1; k < count_; k++) list_[k] = WithScore(list_[k], 0);
    }
    return count_;
  }

 private:
  void Scored(Move m, PieceCode victim, unsigned promo) {
    const int k = count_++;
    int v = pieceValue[TypeOf(victim)];
    if (v > VICTIM_VALUE_MAX) {
      if (kingCapture_ < 0) kingCapture_ = k;
      list_[k] = m;
      return;
    }
    v += PromotionValue(promo);
    list_[k] = WithScore(m, ValueScore(moverValue_, v, kingMoves_));
  }

  Move* list_;
  int count_ = 0;
  int index_ = 0;
  int moverValue_ = 0;
  bool kingMoves_ = false;
  int kingCapture_ = -1;
};

}  // namespace

int GenerateOrderedCaptures(Worker& w, MoveList& list) {
  return capture_walk::PieceCaptures(w.pos, CaptureScorer(list)).Finish();
}

void OrderCaptures(Worker& w, Move* list, int count) {
  const int side = w.pos.wtm;
  CaptureScorer scorer(list);
  for (int k = 0; k < count; k++) {
    const Move m = list[k];
    const int to = MoveTo(m);
    const int from = MoverSquare(w, side, MoveIndex(m));
    scorer.Piece(MoveIndex(m), from >= 0 ? TypeOf(w.pos.board[from]) : NO_TYPE);
    scorer.Listed(m, (MoveFlags(m) & MOVE_CAPTURE) && OnBoard(to) ? w.pos.board[to] : EMPTY);
  }
  scorer.Finish();
}

void RecordCutoff(Worker& w, Move move, int depth, unsigned index) {
  CountCutoff(w.stats.cuts, w.stats.cutsByIndex, index);
  if (MoveFlags(move) != 0) return;
  if (PlyInTables(w.pos.ply)) {
    Move* slots = w.killers[w.pos.ply];
    if (!SameMove(move, slots[0]) && !SameMove(move, slots[1])) {
      slots[1] = slots[0];
      slots[0] = move;
    }
  }
  const int side = w.pos.wtm;
  const int to = MoveTo(move);
  const int from = MoverSquare(w, side, MoveIndex(move));
  if (from < 0 || !OnBoard(to)) return;
  HistoryOf(w, side, TypeOf(w.pos.board[from]), to) += static_cast<uint32_t>(depth * depth + 1);
}
