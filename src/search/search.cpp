#include "search/search.h"

#include "core/draw.h"
#include "core/make_move.h"
#include "core/position.h"
#include "core/zobrist.h"
#include "eval/eval.h"
#include "eval/psq.h"
#include "movegen/attacks.h"
#include "movegen/gives_check.h"
#include "movegen/movegen.h"
#include "movegen/see.h"
#include "search/clock.h"
#include "search/ordering.h"
#include "search/pick_move.h"
#include "search/probe.h"
#include "search/pv.h"
#include "search/stats.h"
#include "search/tables.h"
#include "search/worker.h"

namespace {

// Scores are 16-bit values: a negation or a sum stored back into a score
// wraps as a 16-bit value would, whatever int arithmetic came in between.
int16_t Neg(int16_t v) { return static_cast<int16_t>(-v); }
int16_t Score16(int v) { return static_cast<int16_t>(v); }

// The running sums from the side to move's point of view.
int16_t OwnOpn(Worker& w) { return w.pos.wtm == WHITE ? w.pos.valOpn : Neg(w.pos.valOpn); }
int16_t OwnEnd(Worker& w) { return w.pos.wtm == WHITE ? w.pos.valEnd : Neg(w.pos.valEnd); }

void EmptyPvRow(Worker& w) { w.pvTable[w.pos.ply].length = 0; }

// The clock is read once every TIME_CHECK_INTERVAL nodes.
void CountNode(Worker& w) {
  if ((++w.nodes & (TIME_CHECK_INTERVAL - 1)) != TIME_CHECK_INTERVAL - 1) return;
  // Only the main worker keeps the time; a node limit counts every worker.
  if (w.helperIndex != 0) {
    w.sharedNodes.store(w.nodes, std::memory_order_relaxed);
    return;
  }
  w.shared.time.TimeCheck(w.helpers.empty() ? w.nodes : TotalNodes(w));
}

// Futility margins over beta, by remaining depth (0 or 1).
constexpr int FUTILITY_MARGIN_DEPTH0 = 350;
constexpr int FUTILITY_MARGIN_DEPTH1 = 550;
constexpr int FUTILITY_MAX_DEPTH = 1;

// Null move: depth reduction, deeper from this depth on; not tried at or
// below NULL_MIN_DEPTH, nor for a side whose pieces other than pawns and
// king weigh at most NULL_MIN_PIECE_WEIGHT above their count (no rook, no
// queen, one minor at most).
constexpr int NULL_REDUCTION = 2;
constexpr int NULL_DEEP_REDUCTION = 3;
constexpr int NULL_DEEP_DEPTH = 7;
constexpr int NULL_MIN_DEPTH = 2;
constexpr int NULL_MIN_PIECE_WEIGHT = 2;

// Late-move reductions: only above this depth, and only after this many
// legal moves have been searched at full depth.
constexpr int LMR_MIN_DEPTH = 2;
constexpr int LMR_FULL_MOVES = 3;

// Quiescence: a capture scored at or below this by the picker does not win
// by piece values and is checked by exchange; the delta filter works only
// while the total phase weight is above the endgame line.
constexpr unsigned QS_UNSAFE_SCORE_MAX = 63;
constexpr int QS_ENDGAME_WEIGHT = 24;
constexpr int QS_DELTA_MARGIN = 450;
constexpr int QS_PHASE_UNIT = 100;

bool IsZeroWindow(int16_t alpha, int16_t beta) { return beta - alpha == 1; }

// The reduction of a late quiet move: one ply, unless it pushes a pawn on a
// file where the mover's most advanced pawn is passed.
int LateMoveReduction(Worker& w, Move move, int depth, bool inCheck, int movesSearched, int mover) {
  if (depth <= LMR_MIN_DEPTH || MoveFlags(move) != 0 || inCheck || movesSearched <= LMR_FULL_MOVES)
    return 0;
  Square to = MoveTo(move);
  if (IsPawn(w.pos.board[to]) && IsPassedFile(w.pos, FileOf(to), mover)) return 0;
  return 1;
}

}  // namespace

int16_t SearchChild(Worker& w, int depth, int16_t alpha, int16_t beta, int reduced,
                    KnownCheck check) {
  // The ply limit bounds every per-ply table; a drawn position needs no
  // search.
  if (w.pos.ply > MAX_NODE_PLY || IsDraw(w.pos)) {
    EmptyPvRow(w);
    return DRAW_SCORE;
  }
  return Search(w, depth, alpha, beta, reduced, check);
}

bool FutilityTest(Worker& w, int depth, int16_t beta) {
  // 1. After a capture the sums may overstate the position (the recapture
  //    is pending); after a null move the opponent's threats are unseen.
  if (w.pos.stateStack[w.pos.ply].captured != EMPTY ||
      w.pos.stateStack[w.pos.ply - 1].to == NULL_MOVE_TO)
    return false;
  // 2. Counted for the statistics.
  w.stats.futilityProbes++;
  // 3. The margin a quiet continuation could still lose, in 16 bits.
  int16_t threshold = Score16(
      beta + (depth == FUTILITY_MAX_DEPTH ? FUTILITY_MARGIN_DEPTH1 : FUTILITY_MARGIN_DEPTH0));
  // 4. Ahead by that much in the opening and the endgame sum alike: cut.
  if (OwnOpn(w) > threshold && OwnEnd(w) > threshold) {
    w.stats.futilityHits++;
    return true;
  }
  return false;
}

bool TryNullMove(Worker& w, int depth, int16_t beta, bool inCheck, int reduced) {
  // 1. Passing is illegal in check, too coarse when shallow, and unsound
  //    when zugzwang is likely (no rook, no queen, one minor at most).
  if (inCheck || depth <= NULL_MIN_DEPTH ||
      w.pos.material.weight[w.pos.wtm] - w.pos.material.pieces[w.pos.wtm] <= NULL_MIN_PIECE_WEIGHT)
    return false;
  // 2. Counted for the statistics.
  w.stats.nullProbes++;
  // 3. Two passes in a row would prove nothing.
  if (w.pos.stateStack[w.pos.ply - 1].to == NULL_MOVE_TO) return false;
  // 4. The null move overwrites these; no repetition is looked for across it.
  BoardState& current = w.pos.stateStack[w.pos.ply];
  uint8_t savedEpFile = current.epFile;
  Square savedTo = current.to;
  uint16_t savedReversible = w.pos.reversibleMoves;
  w.pos.reversibleMoves = 0;
  // 5. Passing drops an en-passant right, which the key must lose too.
  MakeNullMove(w.pos);
  if (savedEpFile != 0) w.pos.hashKey = CalcHashKey(w.pos);
  w.shared.table.Prefetch(w.pos.hashKey);
  // 6. Deeper nodes afford a bigger reduction; after a reduced move keep
  //    the null search above the quiescence horizon.
  int reduction = depth >= NULL_DEEP_DEPTH ? NULL_DEEP_REDUCTION : NULL_REDUCTION;
  if (reduced > 0 && depth - reduction <= 1) reduction--;
  // 7. A zero window at beta: only failing high matters.
  //    Passing changes no square, and the opponent was not in check here.
  const KnownCheck check = w.checksFromMoves ? KnownCheck::NO : KnownCheck::UNKNOWN;
  int16_t value =
      Neg(SearchChild(w, depth - reduction - 1, Neg(beta), Score16(-beta + 1), 0, check));
  // 8. Put the position back exactly as it was, key included.
  UnmakeNullMove(w.pos);
  w.pos.reversibleMoves = savedReversible;
  current.to = savedTo;
  current.epFile = savedEpFile;
  if (current.epFile != 0) w.pos.hashKey = CalcHashKey(w.pos);
  // 9. Even a free move for the opponent does not bring it below beta.
  if (value >= beta) {
    w.stats.nullCutoffs++;
    return true;
  }
  return false;
}

int16_t Search(Worker& w, int depth, int16_t alpha, int16_t beta, int reduced, KnownCheck check) {
  // 1. Check decides the extension, the pruning and the legality test; the
  //    parent may already know.
  const bool inCheck =
      check == KnownCheck::UNKNOWN ? SideToMoveInCheck(w.pos) : check == KnownCheck::YES;
  const int side = w.pos.wtm;
  // 2. Extend checks (giving back the reduction of the checking move);
  //    otherwise a hopeless position for the opponent needs no moves.
  if (inCheck)
    depth += reduced + 1;
  else if (depth >= 0 && depth <= FUTILITY_MAX_DEPTH && beta < MATE_THRESHOLD &&
           FutilityTest(w, depth, beta))
    return beta;
  // 3. A stored result may end the node or at least offer its move.
  HashEntry entry{};
  bool found = false;
  if (ProbeHash(w, depth, alpha, beta, entry, found)) return Neg(entry.score);
  // 4. At the horizon only captures are looked at.
  if (depth <= 0) return QSearch(w, alpha, beta);
  // 5. Counted, and the clock looked at now and then.
  CountNode(w);
  // 6. Only zero-window nodes try the null move: a PV node wants a score.
  if (IsZeroWindow(alpha, beta) && TryNullMove(w, depth, beta, inCheck, reduced)) return beta;
  // 7. Stopping: leave at once with a harmless value.
  if (w.shared.control.stop) {
    if (alpha > MATE_THRESHOLD) return alpha;
    EmptyPvRow(w);
    return inCheck ? Score16(w.pos.ply - MATE_SCORE) : DRAW_SCORE;
  }
  // 8. A mate for the side to move is already in hand: nothing here beats it.
  if (alpha > MATE_THRESHOLD) return alpha;

  // 9. The move loop.
  const int16_t origAlpha = alpha;
  int movesSearched = 0;
  unsigned count = PICK_COUNT_UNKNOWN;
  bool cutoff = false;
  Move move = MOVE_NONE;
  Move firstMove = MOVE_NONE;
  PickList list;
  // The kings' squares, the same after every move but a king's: looked up
  // once for the legality and check tests of the whole loop.
  const int ownKing = KingSquareOf(w.pos, side);
  const int theirKing = KingSquareOf(w.pos, 1 - side);
  // In check, the squares a move other than the king's must reach. Against
  // a single checker, such a move that takes or blocks it can only have
  // opened a line from its square, as out of check; with every piece listed
  // that test is the full one's answer.
  const Bitboard checkEnders = inCheck ? CheckEndingTargets(w.pos, ownKing, 1 - side) : 0;
  const bool fullTest = inCheck && (!w.checksFromMoves || checkEnders == ALL_SQUARES);
  for (unsigned i = 0;;) {
    // 10.1 The picker hands out the table move first, then the list by score.
    move = PickMove(w, list, i, count, found, entry, side, false);
    if (count == 0 || move == MOVE_NONE) break;
    if (i == 0) firstMove = move;
    // 10.2 In check, a move that leaves the checker attacking the king is
    //      known illegal without being made.
    if (!inCheck || MayEndCheck(w.pos, move, checkEnders, side)) {
      // 10.3 Pseudo-legal moves are checked only once made. The child's table
      //      slot is fetched meanwhile.
      MakeMove(w.pos, move);
      w.shared.table.Prefetch(w.pos.hashKey);
      if (!MoveIsLegalFor(w.pos, move, fullTest, ownKing)) {
        UnmakeMove(w.pos, move);
      } else {
        // 10.4 The child's stand pat and futility read the sums.
        FastEvalUpdate(w.pos, move);
        // 10.5 Late quiet moves are unlikely to matter: search them shallower.
        int r = LateMoveReduction(w, move, depth, inCheck, movesSearched, side);
        // 10.6 The child learns from the move whether it is in check: this
        //      side's reply to a legal position left the opponent unchecked.
        const KnownCheck check = !w.checksFromMoves                        ? KnownCheck::UNKNOWN
                                 : MoveGaveCheckTo(w.pos, move, theirKing) ? KnownCheck::YES
                                                                           : KnownCheck::NO;
        // 10.7 The first move with the full window; the others with a zero
        //      window first, again in full only when they beat alpha.
        int16_t score;
        if (movesSearched == 0) {
          score = Neg(SearchChild(w, depth - 1, Neg(beta), Neg(alpha), 0, check));
        } else if (beta - alpha > 1) {
          score = Neg(SearchChild(w, depth - 1 - r, Score16(-alpha - 1), Neg(alpha), r, check));
          if (score > alpha)
            score = Neg(SearchChild(w, depth - 1, Neg(beta), Neg(alpha), 0, check));
        } else {
          score = Neg(SearchChild(w, depth - 1 - r, Neg(beta), Neg(alpha), r, check));
          if (score > alpha && r == 1)
            score = Neg(SearchChild(w, depth - 1, Neg(beta), Neg(alpha), 0, check));
        }
        // 10.8 Fail-hard: a refutation ends the node, an improvement becomes
        //      this ply's principal variation.
        movesSearched++;
        if (score >= beta) {
          UnmakeMove(w.pos, move);
          cutoff = true;
          break;
        }
        if (score > alpha) {
          UpdatePV(w, move);
          alpha = score;
        }
        UnmakeMove(w.pos, move);
      }
    }
    // 10.9 A stop ends the loop before the next move.
    if (++i >= count || w.shared.control.stop) break;
  }

  // 10. No legal move: checkmate or stalemate, nothing worth storing.
  if (movesSearched == 0) {
    EmptyPvRow(w);
    return inCheck ? Score16(w.pos.ply - MATE_SCORE) : DRAW_SCORE;
  }
  // 11. Remember the result and the move to try first next time.
  StoreHash(w, depth, origAlpha, alpha, beta, movesSearched, found, cutoff,
            cutoff ? move : firstMove);
  // 12. Fail-hard result; a cut-off feeds the ordering memories.
  if (!cutoff) return alpha;
  if (found && movesSearched == 1) w.stats.hashMoveCutoffs++;
  RecordCutoff(w, move, depth, static_cast<unsigned>(movesSearched - 1));
  return beta;
}

int16_t QSearch(Worker& w, int16_t alpha, int16_t beta) {
  // 1. The ply limit bounds every per-ply table.
  if (w.pos.ply > MAX_NODE_PLY) return DRAW_SCORE;
  // 2. Counted, and the clock looked at now and then.
  CountNode(w);
  w.stats.qNodes++;
  // 3. A fresh line for this ply.
  EmptyPvRow(w);
  // 4. Stand pat: the side to move need not capture.
  int16_t standPat = Neg(Eval(w.pos, w.pawnCache));
  if (standPat >= beta) return beta;
  if (standPat > alpha) alpha = standPat;
  // 5. Stopping: the stand pat is as good as anything.
  if (w.shared.control.stop) return alpha;

  // 6. The capture loop.
  const int side = w.pos.wtm;
  const int16_t opn = OwnOpn(w);
  const bool deltaActive =
      w.pos.material.weight[BLACK] + w.pos.material.weight[WHITE] > QS_ENDGAME_WEIGHT;
  HashEntry noEntry{};
  bool found = false;
  unsigned count = PICK_COUNT_UNKNOWN;
  int made = 0;
  PickList list;
  for (unsigned i = 0;;) {
    // 6.1 Captures by decreasing score, a king capture first.
    Move move = PickMove(w, list, i, count, found, noEntry, side, true);
    if (count == 0 || move == MOVE_NONE) break;
    Square to = MoveTo(move);
    // 6.2 Outside the endgame, a capture that cannot lift the opening sum
    //     near alpha is not worth a node.
    bool skip = deltaActive && opn + QS_PHASE_UNIT * phaseWeight[TypeOf(w.pos.board[to])] <
                                   alpha - QS_DELTA_MARGIN;
    // 6.3 Nor is one that loses the exchange. The exchange, the dearer
    //     test, is played out only for a capture the first one keeps.
    if (!skip && MoveScore(move) <= QS_UNSAFE_SCORE_MAX && SeeMove(w.pos, move) < 0) skip = true;
    if (!skip) {
      // 6.4 Taking the king: the move into this position was illegal.
      MakeMove(w.pos, move);
      if (TypeOf(w.pos.stateStack[w.pos.ply].captured) == KING) {
        UnmakeMove(w.pos, move);
        return KING_CAPTURE_SCORE;
      }
      // 6.5 The child stands pat on the updated sums.
      FastEvalUpdate(w.pos, move);
      int16_t score = Neg(QSearch(w, Neg(beta), Neg(alpha)));
      // 6.6 Fail-hard cut-off, counted by how many moves came before.
      if (score >= beta) {
        UnmakeMove(w.pos, move);
        CountCutoff(w.stats.qCuts, w.stats.qCutsByIndex, static_cast<unsigned>(made));
        return beta;
      }
      // 6.7 An improvement becomes this ply's principal variation.
      if (score > alpha) {
        UpdatePV(w, move);
        alpha = score;
      }
      UnmakeMove(w.pos, move);
      made++;
    }
    // 6.8 A stop ends the loop before the next pick.
    if (++i >= count || w.shared.control.stop) break;
  }
  // 7. Fail-hard: the best of stand pat and captures.
  return alpha;
}
