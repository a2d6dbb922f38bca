#include "protocol/move_input.h"

#include <cstring>

#include "core/make_move.h"
#include "core/position.h"
#include "engine/engine.h"
#include "engine/session.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"

Move FindLegalMove(Position& pos, const char* text) {
  size_t length = std::strlen(text);
  if (length != 4 && length != 5) return MOVE_NONE;
  bool inCheck = SideToMoveInCheck(pos);
  MoveList list;
  const int count = GenerateMoves(pos, list);
  Move found = MOVE_NONE;
  for (int i = 0; i < count && found == MOVE_NONE; i++) {
    char printed[MOVE_TEXT_SIZE];
    MoveToText(pos, list[i], pos.wtm, printed);
    if (std::strcmp(printed, text) != 0) continue;
    MakeMove(pos, list[i]);
    if (MoveIsLegal(pos, list[i], inCheck)) found = list[i];
    UnmakeMove(pos, list[i]);
  }
  return found;
}

bool ParseMoveText(Engine& engine, Position& pos, const char* text) {
  Move found = FindLegalMove(pos, text);
  if (found == MOVE_NONE) return false;
  PlayGameMove(engine, pos, found);
  return true;
}
