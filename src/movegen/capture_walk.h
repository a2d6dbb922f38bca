// The walk over the side to move's pieces that lists its quiescence moves:
// captures (en passant included) and queen promotions, piece by piece in
// list order, pawns first. As with the full walk, what becomes of each move
// is the receiver's business: the generator writes the plain move words,
// the search's ordering scores each move as it is found.
//
// The receiver has
//   void Piece(int index, PieceType type);                   // before its moves
//   void Capture(int to, PieceCode victim);                  // MOVE_CAPTURE only
//   void Special(int to, PieceCode victim, unsigned flags);  // queen promotions, en passant
// and is handed the moves in generation order.
#pragma once

#include "core/bitboard.h"
#include "core/position.h"
#include "core/types.h"
#include "movegen/attacks.h"
#include "movegen/move_walk.h"
#include "movegen/rays.h"

namespace capture_walk {

// By origin bit: a knight's and a king's targets; by colour, the two
// squares a pawn captures on.
inline constexpr SquareSets KNIGHT_TARGETS =
    Reach(pieceDirections[KNIGHT], pieceDirCount[KNIGHT], false);
inline constexpr SquareSets KING_TARGETS = Reach(pieceDirections[KING], pieceDirCount[KING], false);
inline constexpr int8_t PAWN_CAPTURE_STEPS[2][2] = {
    {move_walk::PAWN_GEOMETRY[BLACK].captureFirst, move_walk::PAWN_GEOMETRY[BLACK].captureSecond},
    {move_walk::PAWN_GEOMETRY[WHITE].captureFirst, move_walk::PAWN_GEOMETRY[WHITE].captureSecond}};
inline constexpr SquareSets PAWN_TARGETS[2] = {Reach(PAWN_CAPTURE_STEPS[BLACK], 2, false),
                                               Reach(PAWN_CAPTURE_STEPS[WHITE], 2, false)};

// One pawn's moves as the quiescence set has them: the full walk's pawn
// moves less its plain pushes and its promotions to other pieces than the
// queen.
template <class Sink>
struct PawnCaptures {
  Sink& sink;

  void Quiet(int) {}
  void Capture(int to, PieceCode victim) { sink.Capture(to, victim); }
  void Special(int to, PieceCode victim, unsigned flags) {
    const unsigned promo = flags & MOVE_PROMO_MASK;
    if (promo == 0 || promo == PROMO_QUEEN) sink.Special(to, victim, flags);
  }
};

template <class Sink>
inline void PawnMoves(Position& pos, Sink& sink, int index, int s, int side) {
  sink.Piece(index, PAWN);
  PawnCaptures<Sink> captures{sink};
  move_walk::PawnMoves(pos, captures, s, side);
}

// A knight's or king's captures. Most of the time no enemy piece stands
// on any of its targets and the piece is done with one test; otherwise its
// steps are taken in generation order.
template <PieceType TYPE, class Sink>
inline void StepCaptures(Position& pos, Sink& sink, int index, int s, Bitboard enemy) {
  const SquareSets& reach = TYPE == KNIGHT ? KNIGHT_TARGETS : KING_TARGETS;
  const Bitboard targets = reach[BitIndex(s)] & enemy;
  if (targets == 0) return;
  sink.Piece(index, TYPE);
  for (int k = 0; k < pieceDirCount[TYPE]; k++) {
    const int t = s + pieceDirections[TYPE][k];
    if (OnBoard(t) && (targets & SquareBit(t))) sink.Capture(t, pos.board[t]);
  }
}

// A queen's, rook's or bishop's captures. The first piece on each ray is
// found among the occupied squares, on all rays at once; most of the time
// none of them is an enemy and the piece is done. Otherwise each ray holds
// at most one of the captures, taken ray by ray in generation order.
template <PieceType TYPE, class Sink>
inline void SliderCaptures(Position& pos, Sink& sink, int index, int s, Bitboard occupied,
                           Bitboard enemy) {
  const int from = BitIndex(s);
  Bitboard firstMet = 0;
  for (int k = 0; k < pieceDirCount[TYPE]; k++) {
    const int step = pieceDirections[TYPE][k];
    firstMet |= NearestOnRay(RAYS[RayOfStep(step)][from] & occupied, step);
  }
  const Bitboard targets = firstMet & enemy;
  if (targets == 0) return;
  sink.Piece(index, TYPE);
  for (int k = 0; k < pieceDirCount[TYPE]; k++) {
    const Bitboard target = targets & RAYS[RayOfStep(pieceDirections[TYPE][k])][from];
    if (target) {
      const Square t = LowestSquare(target);
      sink.Capture(t, pos.board[t]);
    }
  }
}

// Every piece's quiescence moves, in list order. Pawns come first in the
// list and take a loop of their own: most have nothing to take, no enemy
// piece on either capture square, and are passed at once, unless they stand
// where they may also promote or take en passant. The receiver is taken and
// handed back by value, so that a small one can stay in registers
// throughout.
template <class Sink>
inline Sink PieceCaptures(Position& pos, Sink sink) {
  const int side = pos.wtm;
  const PieceList& pieces = pos.pieceLists[side];
  const Bitboard enemy = pos.occupancy[1 - side];
  const Bitboard occupied = pos.occupancy[side] | enemy;
  const move_walk::PawnGeometry& g = move_walk::PAWN_GEOMETRY[side];
  const Bitboard pawnsToTry =
      RankSquares(g.promotionRank) |
      (pos.stateStack[pos.ply].epFile != 0 ? RankSquares(g.enPassantRank) : 0);
  const SquareSets& pawnTargets = PAWN_TARGETS[side];
  int i = pieces.First();
  for (; i != 0; i = pieces.next[i]) {
    const int s = pieces.square[i];
    if (!IsPawn(pos.board[s])) break;
    if ((pawnTargets[BitIndex(s)] & enemy) == 0 && (SquareBit(s) & pawnsToTry) == 0) continue;
    PawnMoves(pos, sink, i, s, side);
  }
  for (; i != 0; i = pieces.next[i]) {
    const int s = pieces.square[i];
    switch (TypeOf(pos.board[s])) {
      case PAWN: PawnMoves(pos, sink, i, s, side); break;
      case KNIGHT: StepCaptures<KNIGHT>(pos, sink, i, s, enemy); break;
      case BISHOP: SliderCaptures<BISHOP>(pos, sink, i, s, occupied, enemy); break;
      case ROOK: SliderCaptures<ROOK>(pos, sink, i, s, occupied, enemy); break;
      case QUEEN: SliderCaptures<QUEEN>(pos, sink, i, s, occupied, enemy); break;
      case KING: StepCaptures<KING>(pos, sink, i, s, enemy); break;
      default: break;
    }
  }
  return sink;
}

}  // namespace capture_walk
