#include "core/move_text.h"

#include <cstring>

#include "core/position.h"

std::string CoordinateText(int from, int to, unsigned promo) {
  std::string text{static_cast<char>('a' + FileOf(from)), static_cast<char>('1' + RankOf(from)),
                   static_cast<char>('a' + FileOf(to)), static_cast<char>('1' + RankOf(to))};
  if (promo != PROMO_NONE && promo < sizeof PROMO_LETTERS - 1) text += PROMO_LETTERS[promo];
  return text;
}

void MoveToText(const Position& pos, Move move, int side, char* out) {
  const std::string text =
      CoordinateText(pos.pieceLists[side].square[MoveIndex(move)], MoveTo(move), MovePromo(move));
  std::memcpy(out, text.c_str(), text.size() + 1);
}
