// Test helpers: moves as coordinate text and positions from FEN text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/fen.h"
#include "core/position.h"
#include "core/types.h"
#include "engine/engine.h"
#include "engine/session.h"

inline std::string SquareText(int sq) {
  return std::string{static_cast<char>('a' + FileOf(sq)), static_cast<char>('1' + RankOf(sq))};
}

// "e2e4", "e7e8q": the origin is the mover's list square, so the text is
// only right in the position the move was generated for.
inline std::string MoveText(const Position& pos, Move move) {
  static constexpr char PROMO_LETTERS[] = " qnrb";
  std::string text =
      SquareText(pos.pieceLists[pos.wtm].square[MoveIndex(move)]) + SquareText(MoveTo(move));
  if (MovePromo(move) != PROMO_NONE) text += PROMO_LETTERS[MovePromo(move)];
  return text;
}

inline std::string MovesText(const Position& pos, const Move* moves, int count) {
  std::string text;
  for (int k = 0; k < count; k++) {
    if (k != 0) text += ' ';
    text += MoveText(pos, moves[k]);
  }
  return text;
}

// Sets the position or fails the test.
inline void SetFen(Engine& engine, Position& pos, const std::string& fen) {
  ASSERT_TRUE(SetupPosition(engine, pos, fen.c_str())) << fen;
}
