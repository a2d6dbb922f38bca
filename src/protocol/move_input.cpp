#include "protocol/move_input.h"

#include <cstring>

#include "core/make_move.h"
#include "core/position.h"
#include "engine/engine.h"
#include "engine/session.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"

namespace {

constexpr unsigned MOVE_CASTLES = MOVE_CASTLE_K | MOVE_CASTLE_Q;

// The castling a Chess960 text names in a form the engine does not print:
// O-O or O-O-O (0-0, 0-0-0), or the king's move to its destination
// (e1g1), which stands for castling only when no legal move is written
// so. Flags MOVE_CASTLE_K or MOVE_CASTLE_Q, 0 for no castling.
unsigned CastlingNamed(Position& pos, const char* text) {
  if (std::strcmp(text, "O-O") == 0 || std::strcmp(text, "0-0") == 0) return MOVE_CASTLE_K;
  if (std::strcmp(text, "O-O-O") == 0 || std::strcmp(text, "0-0-0") == 0) return MOVE_CASTLE_Q;
  const int king = pos.castleSetup.kingHome[pos.wtm];
  for (const unsigned flags : {MOVE_CASTLE_K, MOVE_CASTLE_Q}) {
    const int to = CastleKingTo(flags, pos.wtm);
    if (to != king && CoordinateText(king, to, PROMO_NONE) == text) return flags;
  }
  return 0;
}

}  // namespace

Move FindLegalMove(Position& pos, const char* text) {
  size_t length = std::strlen(text);
  if (length < 3 || length > 5) return MOVE_NONE;
  bool inCheck = SideToMoveInCheck(pos);
  MoveList list;
  const int count = GenerateMoves(pos, list);
  for (int i = 0; i < count; i++) {
    char printed[MOVE_TEXT_SIZE];
    MoveToText(pos, list[i], pos.wtm, printed);
    if (std::strcmp(printed, text) == 0 && MoveLeavesKingSafe(pos, list[i], inCheck))
      return list[i];
  }
  if (!pos.castleSetup.chess960) return MOVE_NONE;
  const unsigned castling = CastlingNamed(pos, text);
  for (int i = 0; castling != 0 && i < count; i++)
    if ((MoveFlags(list[i]) & MOVE_CASTLES) == castling &&
        MoveLeavesKingSafe(pos, list[i], inCheck))
      return list[i];
  return MOVE_NONE;
}

bool ParseMoveText(Engine& engine, Position& pos, const char* text) {
  Move found = FindLegalMove(pos, text);
  if (found == MOVE_NONE) return false;
  PlayGameMove(engine, pos, found);
  return true;
}
