/*
 * Turns packed moves into coordinate text: a move gives only its destination, so the start square
 * comes from the caller or the mover's list.
 */
#include "core/move_text.h"

#include <cstring>

#include "core/position.h"

std::string CoordinateText(int from, int to, unsigned promo) {
  std::string text{static_cast<char>('a' + FileOf(from)), static_cast<char>('1' + RankOf(from)),
                   static_cast<char>('a' + FileOf(to)), static_cast<char>('1' + RankOf(to))};
  // The bound stops before the last element of PROMO_LETTERS, so a value too large adds no letter.
  if (promo != PROMO_NONE && promo < sizeof PROMO_LETTERS - 1) text += PROMO_LETTERS[promo];
  return text;
}

std::string MoveTextFrom(const Position& pos, Move move, int from, int colour) {
  const unsigned flags = MoveFlags(move);
  // The king's own square may be its destination: the rook's home tells
  // the castlings apart.
  if (pos.castleSetup.chess960 && (flags & (MOVE_CASTLE_K | MOVE_CASTLE_Q)))
    return CoordinateText(from, CastleRookOf(pos, flags, colour).from, PROMO_NONE);
  return CoordinateText(from, MoveTo(move), MovePromo(move));
}

void MoveToText(const Position& pos, Move move, int side, char* out) {
  const std::string text =
      MoveTextFrom(pos, move, pos.pieceLists[side].square[MoveIndex(move)], side);
  // Copies the NUL too: out needs six bytes for a promotion such as e7e8q.
  std::memcpy(out, text.c_str(), text.size() + 1);
}

// Any move without the queen-side flag yields "O-O", so pass only castling moves.
const char* CastleWord(Move move) { return (MoveFlags(move) & MOVE_CASTLE_Q) ? "O-O-O" : "O-O"; }
