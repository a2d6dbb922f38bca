/*
 * Passes the text to SetupPosition and, only if that succeeds, writes the game's new hashKey in
 * hex.
 */
#include "protocol/fen_input.h"

#include <cstdio>

#include "base/console.h"
#include "engine/engine.h"
#include "engine/session.h"

bool SetUpFromFen(Engine& engine, const char* text) {
  if (!SetupPosition(engine, engine.game, text)) return false;
  // A 64-bit key's 16 hex digits make a 31-character line, so it fits.
  char line[64];
  std::snprintf(line, sizeof line, "( hash_key = %llx )",
                static_cast<unsigned long long>(engine.game.hashKey));
  engine.out.WriteLine(line);
  return true;
}
