// Playing moves on the position and taking them back.
#pragma once

#include "core/types.h"

// Plays a move generated for the current position and side to move; pushes
// a new state record. The caller stores valOpn/valEnd into the current
// record first and tests legality afterwards.
void MakeMove(Move move);
// Takes back the move made last, given the same word.
void UnmakeMove(Move move);
// Passes the turn (null-move search); the caller completes it.
void MakeNullMove();
void UnmakeNullMove();

// Where the rook of a castling move (flags MOVE_CASTLE_K or MOVE_CASTLE_Q)
// starts and lands, on the mover's first rank.
struct CastleRookSquares {
  Square from, to;
};
constexpr CastleRookSquares CastleRook(unsigned flags, int colour) {
  const int up = colour == WHITE ? 0 : SQ_A8 - SQ_A1;  // from White's first rank to the mover's
  return (flags & MOVE_CASTLE_K)
             ? CastleRookSquares{static_cast<Square>(SQ_H1 + up), static_cast<Square>(SQ_F1 + up)}
             : CastleRookSquares{static_cast<Square>(SQ_A1 + up), static_cast<Square>(SQ_D1 + up)};
}
