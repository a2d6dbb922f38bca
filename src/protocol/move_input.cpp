#include "protocol/move_input.h"

#include <cstring>
#include <string>

#include "control/console.h"
#include "core/game_record.h"
#include "core/make_move.h"
#include "core/position.h"
#include "core/zobrist.h"
#include "eval/psq.h"
#include "movegen/attacks.h"
#include "search/root.h"

static const char PROMO_LETTERS[] = "?qnrb";

void MoveToText(Move move, int side, char* out) {
  int from = pieceLists[side].square[MoveIndex(move)];
  int to = MoveTo(move);
  out[0] = static_cast<char>('a' + FileOf(from));
  out[1] = static_cast<char>('1' + RankOf(from));
  out[2] = static_cast<char>('a' + FileOf(to));
  out[3] = static_cast<char>('1' + RankOf(to));
  unsigned promo = MovePromo(move);
  if (promo != PROMO_NONE && promo < sizeof PROMO_LETTERS - 1) {
    out[4] = PROMO_LETTERS[promo];
    out[5] = '\0';
  } else {
    out[4] = '\0';
  }
}

// After a game move the position is ply 0 again: the records and keys of
// the last game positions move down one slot to make room for the search.
static void ShiftGameHistory() {
  std::memmove(&stateStack[STATE_PLY_MIN], &stateStack[STATE_PLY_MIN + 1],
               sizeof(BoardState) * (2 - STATE_PLY_MIN));
  ply--;
}

static void ShiftKeyHistory() {
  std::memmove(&keyHistory[0], &keyHistory[1], sizeof(uint64_t) * (KEY_HISTORY_PLY0 + 1));
}

Move FindLegalMove(const char* text) {
  size_t length = std::strlen(text);
  if (length != 4 && length != 5) return MOVE_NONE;
  int king = KingSquareOf(wtm);
  bool inCheck = king != NO_KING_SQUARE && Attacked(king, 1 - wtm);
  rootCount = 0;
  PrepareRootMoves(inCheck);
  for (unsigned i = 0; i < rootCount; i++) {
    char printed[MOVE_TEXT_SIZE];
    MoveToText(rootMoves[i], wtm, printed);
    if (std::strcmp(printed, text) == 0) return rootMoves[i];
  }
  return MOVE_NONE;
}

bool ParseMoveText(const char* text) {
  Move found = FindLegalMove(text);
  if (found == MOVE_NONE) return false;

  // Kept for take-backs: the game as it stood before this move.
  RecordGameMove();
  MakeMove(found);
  FastEvalUpdate(found);
  int16_t fastOpn = valOpn, fastEnd = valEnd;
  ShiftGameHistory();
  ComputeEvalSums();
  // The incremental sums must agree with the board; a difference means a
  // fault in the engine, which the GUI is told about.
  if (fastOpn != valOpn || fastEnd != valEnd) {
    WriteLine("telluser err02: wrong score. Fast: " + std::to_string(fastOpn) + "/" +
              std::to_string(fastEnd) + ", all: " + std::to_string(valOpn) + "/" +
              std::to_string(valEnd));
    WriteLine("resign");
  }
  ShiftKeyHistory();
  gameMoves++;
  return true;
}
