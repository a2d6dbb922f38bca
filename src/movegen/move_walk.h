// The walk over the side to move's pieces that lists its pseudo-legal
// moves (castlings aside), piece by piece in list order, pawns first. What
// becomes of each move is the receiver's business: the generator writes the
// plain move words, the search's ordering scores each move as it is found,
// while the piece, its square and what stands on the target are at hand.
//
// The receiver has
//   void Piece(int index, int square, PieceType type);  // before its moves
//   void Quiet(int to);                                 // to an empty square, no flags
//   void Capture(int to, PieceCode victim);             // MOVE_CAPTURE only
//   void Special(int to, PieceCode victim, unsigned flags);  // promotions, en passant
// and is handed the moves in generation order.
#pragma once

#include "core/position.h"
#include "core/types.h"
#include "movegen/attacks.h"

namespace move_walk {

struct PawnGeometry {
  int forward;       // one step towards promotion
  int captureFirst;  // the capture steps, in generation order
  int captureSecond;
  int startRank;      // rank of the double step
  int promotionRank;  // rank from which every move promotes
  int enPassantRank;  // rank from which en passant captures
};
inline constexpr PawnGeometry PAWN_GEOMETRY[2] = {
    {-RANK_STEP, -17, -15, 6, 1, 3},  // black
    {RANK_STEP, 17, 15, 1, 6, 4},     // white
};

inline bool IsEnemy(PieceCode code, int side) { return code != EMPTY && ColourOf(code) != side; }

// One pawn's moves, every promotion choice included.
template <class Sink>
inline void PawnMoves(Position& pos, Sink& sink, int s, int side) {
  const PawnGeometry& g = PAWN_GEOMETRY[side];
  const int first = s + g.captureFirst;
  const int second = s + g.captureSecond;
  const int push = s + g.forward;
  const int rank = RankOf(s);
  if (rank == g.promotionRank) {
    for (unsigned promo = PROMO_QUEEN; promo <= PROMO_BISHOP; promo++) {
      if (OnBoard(first) && IsEnemy(pos.board[first], side))
        sink.Special(first, pos.board[first], promo | MOVE_CAPTURE);
      if (OnBoard(second) && IsEnemy(pos.board[second], side))
        sink.Special(second, pos.board[second], promo | MOVE_CAPTURE);
      if (OnBoard(push) && pos.board[push] == EMPTY) sink.Special(push, EMPTY, promo);
    }
    return;
  }
  if (OnBoard(first) && IsEnemy(pos.board[first], side)) sink.Capture(first, pos.board[first]);
  if (OnBoard(second) && IsEnemy(pos.board[second], side)) sink.Capture(second, pos.board[second]);
  if (OnBoard(push) && pos.board[push] == EMPTY) {
    sink.Quiet(push);
    const int jump = push + g.forward;
    if (rank == g.startRank && pos.board[jump] == EMPTY) sink.Quiet(jump);
  }
  const int epFile = pos.stateStack[pos.ply].epFile;
  if (epFile != 0 && rank == g.enPassantRank) {
    const int e = epFile - 1 - FileOf(s);
    if (e == 1 || e == -1) sink.Special(s + e + g.forward, EMPTY, MOVE_CAPTURE | MOVE_EN_PASSANT);
  }
}

// A knight's or king's moves, its steps in generation order.
template <PieceType TYPE, class Sink>
inline void StepMoves(Position& pos, Sink& sink, int s, int side) {
  for (int k = 0; k < pieceDirCount[TYPE]; k++) {
    const int t = s + pieceDirections[TYPE][k];
    if (!OnBoard(t)) continue;
    const PieceCode code = pos.board[t];
    if (code == EMPTY) {
      sink.Quiet(t);
    } else if (ColourOf(code) != side) {
      sink.Capture(t, code);
    }
  }
}

// A queen's, rook's or bishop's moves, ray by ray in generation order, each
// from the piece outwards.
template <PieceType TYPE, class Sink>
inline void SliderMoves(Position& pos, Sink& sink, int s, int side) {
  for (int k = 0; k < pieceDirCount[TYPE]; k++) {
    const int step = pieceDirections[TYPE][k];
    for (int t = s + step; OnBoard(t); t += step) {
      const PieceCode code = pos.board[t];
      if (code == EMPTY) {
        sink.Quiet(t);
        continue;
      }
      if (ColourOf(code) != side) sink.Capture(t, code);
      break;
    }
  }
}

// Every piece's moves, in list order. The receiver is taken and handed
// back by value, so that a small one can stay in registers throughout.
template <class Sink>
inline Sink PieceMoves(Position& pos, Sink sink) {
  const int side = pos.wtm;
  const PieceList& pieces = pos.pieceLists[side];
  for (int i = pieces.First(); i != 0; i = pieces.next[i]) {
    const int s = pieces.square[i];
    const PieceType type = TypeOf(pos.board[s]);
    sink.Piece(i, s, type);
    switch (type) {
      case PAWN: PawnMoves(pos, sink, s, side); break;
      case KNIGHT: StepMoves<KNIGHT>(pos, sink, s, side); break;
      case BISHOP: SliderMoves<BISHOP>(pos, sink, s, side); break;
      case ROOK: SliderMoves<ROOK>(pos, sink, s, side); break;
      case QUEEN: SliderMoves<QUEEN>(pos, sink, s, side); break;
      case KING: StepMoves<KING>(pos, sink, s, side); break;
      default: break;
    }
  }
  return sink;
}

}  // namespace move_walk
