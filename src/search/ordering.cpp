#include "search/ordering.h"

#include <cassert>

#include "core/position.h"
#include "eval/psq.h"
#include "movegen/movegen.h"
#include "movegen/see.h"
#include "search/pv_table.h"
#include "search/stats.h"

Move killers[KILLER_PLIES][KILLER_SLOTS];
uint32_t history[2][PIECE_TYPES][HISTORY_SQUARES];

namespace {

// The square of a side's piece by list index, or -1 when the index names
// no piece on the board (0 is the sentinel).
int MoverSquare(int side, int index) {
  if (index <= 0 || index > PieceList::MAX_PIECES) return -1;
  const int sq = pieceLists[side].square[index];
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

uint32_t& HistoryOf(int side, PieceType type, int to) { return history[side][type][to]; }

// Opening piece-square value of a piece type for the side to move.
int OpeningPsq(PieceType type, int sq, int side) {
  return pieceSquareTable[type][PsqIndex(sq, side)];
}

}  // namespace

void ClearKillers() {
  for (auto& slots : killers)
    for (Move& k : slots) k = MOVE_NONE;
}

void ClearHistory() {
  for (auto& bySide : history)
    for (auto& byType : bySide)
      for (uint32_t& h : byType) h = 0;
}

void OrderMoves(Move* list, int count, const Move* hashMove) {
  assert(count <= MAX_MOVES);
  const int side = wtm;
  const bool plyKnown = PlyInTables(ply);
  const bool hashGiven = hashMove != nullptr;
  const Move hash = hashGiven ? *hashMove : MOVE_NONE;
  const Move killer0 = plyKnown ? killers[ply][0] : MOVE_NONE;
  const Move killer1 = plyKnown ? killers[ply][1] : MOVE_NONE;
  const Move pvMove = plyKnown ? pvTable[ply].moves[0] : MOVE_NONE;
  uint32_t largest = 0;
  uint32_t smallest = UINT32_MAX;
  // The quiet moves the history pass will rescore, noted on the way so that
  // it need not walk the whole list again.
  struct Rescore {
    int index;
    uint32_t count;
  };
  Rescore rescore[MAX_MOVES];
  int rescoreCount = 0;

  // The generator lists each piece's moves together, so what belongs to the
  // mover is looked up once per piece.
  int mover = -1;
  int from = -1;
  PieceType type = NO_TYPE;
  int fromPsq = 0;

  for (int k = 0; k < count; k++) {
    const Move m = list[k];
    const int to = MoveTo(m);
    const unsigned flags = MoveFlags(m);
    if (MoveIndex(m) != mover) {
      mover = MoveIndex(m);
      from = MoverSquare(side, mover);
      type = from >= 0 ? TypeOf(board[from]) : NO_TYPE;
      fromPsq = from >= 0 ? OpeningPsq(type, from, side) : 0;
    }
    const PieceCode victim = OnBoard(to) ? board[to] : EMPTY;
    unsigned score;
    if (hashGiven && SameMove(m, hash)) {
      score = SCORE_HASH_MOVE;
    } else if (victim != EMPTY || (flags & MOVE_PROMO_MASK)) {
      int a = pieceValue[type];
      int v = 0;
      if (flags & MOVE_CAPTURE) {
        v = pieceValue[TypeOf(victim)];
        // A dearer piece taking a cheaper one may still win the exchange.
        if (v != 0 && v < a) {
          const int s = SeeMove(m);
          if (s > 0) {
            v = s;
            a = 0;
          }
        }
        if (v > VICTIM_VALUE_MAX) {
          list[k] = WithScore(m, 0);
          continue;
        }
      }
      v += PromotionValue(flags & MOVE_PROMO_MASK);
      score = ValueScore(a, v, type == KING);
    } else if (SameMove(m, killer0)) {
      score = SCORE_KILLER_FIRST;
    } else if (SameMove(m, killer1)) {
      score = SCORE_KILLER_SECOND;
    } else if (SameMove(m, pvMove)) {
      score = SCORE_PV_MOVE;
    } else {
      const bool placed = from >= 0 && OnBoard(to);
      const uint32_t h = OnBoard(to) ? HistoryOf(side, type, to) : 0;
      if (h > largest) largest = h;
      if (h < smallest) smallest = h;
      const int gain = placed ? OpeningPsq(type, to, side) - fromPsq : 0;
      score = static_cast<unsigned>(static_cast<int>(SCORE_QUIET_BASE) + gain / 2);
      list[k] = WithScore(m, score);
      // En passant is scored here, as a quiet move, but keeps its score.
      if (MoveScore(list[k]) <= SCORE_QUIET_MAX && !(flags & MOVE_CAPTURE) && placed &&
          h > HISTORY_MIN_COUNT)
        rescore[rescoreCount++] = {k, h};
      continue;
    }
    list[k] = WithScore(m, score);
    if (MoveScore(list[k]) > SCORE_QUIET_MAX || (flags & MOVE_CAPTURE) || from < 0 || !OnBoard(to))
      continue;
    const uint32_t h = HistoryOf(side, type, to);
    if (h > HISTORY_MIN_COUNT) rescore[rescoreCount++] = {k, h};
  }

  // Quiet moves that have cut off often rank by their share of the list's
  // history range. The span is formed in 64 bits: counters from 0 to the
  // 32-bit maximum would make it wrap to 0.
  // A span that fits in 32 bits, as nearly every one does, is divided by
  // in 32 bits, which is quicker and gives the same quotient.
  const uint64_t span = static_cast<uint64_t>(largest) - smallest + 1;
  const bool narrow = span <= UINT32_MAX;
  for (int r = 0; r < rescoreCount; r++) {
    const uint32_t share = (rescore[r].count - smallest) * SCORE_HISTORY_SPAN;  // wraps as 32-bit
    const uint64_t part = narrow ? share / static_cast<uint32_t>(span) : share / span;
    Move& m = list[rescore[r].index];
    m = WithScore(m, SCORE_HISTORY_BASE + static_cast<unsigned>(part));
  }
}

void OrderCaptures(Move* list, int count) {
  const int side = wtm;
  for (int k = 0; k < count; k++) {
    const Move m = list[k];
    const int to = MoveTo(m);
    const unsigned flags = MoveFlags(m);
    const int from = MoverSquare(side, MoveIndex(m));
    const PieceType type = from >= 0 ? TypeOf(board[from]) : NO_TYPE;
    const int a = pieceValue[type];
    int v = (flags & MOVE_CAPTURE) && OnBoard(to) ? pieceValue[TypeOf(board[to])] : 0;
    if ((flags & MOVE_CAPTURE) && v > VICTIM_VALUE_MAX) {
      // The last move left a king en prise: nothing else needs an order.
      list[k] = WithScore(m, SCORE_HASH_MOVE);
      return;
    }
    v += PromotionValue(flags & MOVE_PROMO_MASK);
    list[k] = WithScore(m, ValueScore(a, v, type == KING));
  }
}

void RecordCutoff(Move move, int depth, unsigned index) {
  CountCutoff(cuts, cutsByIndex, index);
  if (MoveFlags(move) != 0) return;
  if (PlyInTables(ply)) {
    Move* slots = killers[ply];
    if (!SameMove(move, slots[0]) && !SameMove(move, slots[1])) {
      slots[1] = slots[0];
      slots[0] = move;
    }
  }
  const int side = wtm;
  const int to = MoveTo(move);
  const int from = MoverSquare(side, MoveIndex(move));
  if (from < 0 || !OnBoard(to)) return;
  HistoryOf(side, TypeOf(board[from]), to) += static_cast<uint32_t>(depth * depth + 1);
}
