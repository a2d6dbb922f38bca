// Zobrist keys: the position's 64-bit key and the keys of earlier positions.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "core/types.h"

constexpr int PIECE_KEYS = 768;  // 12 codes x 64 squares
constexpr int CASTLE_KEYS = 16;
constexpr int EP_KEYS = 9;  // epFile 0..8, entry 0 is 0

extern uint64_t pieceKeys[PIECE_KEYS];
extern uint64_t castleKeys[CASTLE_KEYS];
extern uint64_t epKeys[EP_KEYS];

// The piece keys again, by code and 0x88 square, so that a move's key
// update reads them without working out their file-major index; code EMPTY
// and the off-board cells hold 0.
constexpr int KEY_SQUARES = 0x78;  // squares a1 (0) .. h8 (0x77)
extern uint64_t squareKeys[PIECE_CODE_MAX + 1][KEY_SQUARES];

// In pieceKeys, file-major within a code: a1, a2, ..., a8, b1, ...
constexpr int PieceKeyIndex(PieceCode code, int sq) {
  return 64 * (code - PIECE_CODE_MIN) + 8 * FileOf(sq) + RankOf(sq);
}
inline uint64_t PieceKey(PieceCode code, int sq) { return squareKeys[code][sq]; }

// Fills the key tables from a freshly seeded generator: the same keys on
// every run, built once at start-up.
void InitHashKeys();
// The key of the current position from scratch.
uint64_t CalcHashKey(Position& pos);
// Brings hashKey up to date for a move MakeMove has just applied to the
// board, the lists and the new state record, before the side to move
// changes. from is the move's origin; changed says the move (other than
// castling) changed the castling rights, or a double step opened en passant.
void UpdateHashKey(Position& pos, Move move, Square from, bool changed);
