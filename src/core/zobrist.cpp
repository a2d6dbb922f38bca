#include "core/zobrist.h"

#include <random>

#include "core/position.h"
#include "core/setup.h"

uint64_t pieceKeys[PIECE_KEYS];
uint64_t castleKeys[CASTLE_KEYS];
uint64_t epKeys[EP_KEYS];
uint64_t hashKey;
uint64_t keyHistory[KEY_HISTORY_SLOTS];

// The twister's standard default seed; the keys are part of the engine's
// identity (transposition-table contents, bench signature), so they must be
// the same on every platform.
constexpr uint32_t KEY_SEED = 5489;

// Two outputs make one key, the first as the high half. Combined by hand:
// the library's 64-bit distributions may combine them differently.
static uint64_t NextKey(std::mt19937& gen) {
  uint64_t high = gen();
  uint64_t low = gen();
  return (high << 32) | low;
}

void InitHashKeys() {
  InitStartPosition();
  std::mt19937 gen(KEY_SEED);
  for (uint64_t& key : pieceKeys) key = NextKey(gen);
  for (int i = 1; i < EP_KEYS; i++) epKeys[i] = NextKey(gen);
  for (int i = 1; i < CASTLE_KEYS; i++) castleKeys[i] = NextKey(gen);
  epKeys[0] = castleKeys[0] = 0;
}

uint64_t CalcHashKey() {
  uint64_t key = 0;
  for (int side : {wtm, 1 - wtm}) {
    const PieceList& list = pieceLists[side];
    for (int i = list.First(); i != 0; i = list.next[i])
      key ^= PieceKey(board[list.square[i]], list.square[i]);
  }
  if (wtm == BLACK) key = ~key;
  key ^= castleKeys[stateStack[ply].castling & (CASTLE_KEYS - 1)];
  key ^= epKeys[stateStack[ply].epFile];
  return key;
}
