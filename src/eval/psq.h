// The running material and piece-square sums, White minus Black, and the
// tables they are made of.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "core/types.h"

// Each piece type's table: the opening half, then the endgame half.
constexpr int PSQ_HALF = 64;
constexpr int PSQ_ENTRIES = 2 * PSQ_HALF;
// Indexed by |a - b| of two board squares: 0 .. h8 - a1.
constexpr int KING_DISTANCE_ENTRIES = 120;

extern const int16_t materialOpn[PIECE_TYPES];
extern const int16_t materialEnd[PIECE_TYPES];
// Rows are written from White's side, the eighth rank first; a black piece
// reads them mirrored top to bottom, files are never mirrored.
extern const int8_t pieceSquareTable[PIECE_TYPES][PSQ_ENTRIES];
// King-move distance of two squares by the absolute difference of their
// 0x88 indices.
extern int8_t kingDistance[KING_DISTANCE_ENTRIES];

// The entry of kingDistance for the absolute difference i of two squares.
constexpr int KingDistanceOfDifference(int i) {
  int files = i & 7, ranks = i >> 4;
  // With bit 3 set the difference borrowed a rank: the file difference
  // was negative.
  if (i & 8) {
    files = 8 - files;
    ranks = ranks + 1;
  }
  return files > ranks ? files : ranks;
}

// Row of a square as seen by a colour: 0 is that colour's far rank.
constexpr int PsqRow(int sq, int colour) { return colour == WHITE ? 7 - RankOf(sq) : RankOf(sq); }
// Entry of a square within either half of a table, for a piece of colour.
constexpr int PsqIndex(int sq, int colour) { return PsqRow(sq, colour) * 8 + FileOf(sq); }

// The king-distance table, built once at start-up.
void InitEvalTables();
// Sets valOpn and valEnd from the board alone.
void ComputeEvalSums(Position& pos);
// Brings both sums up to date after MakeMove(move); taking the move back
// restores them from the state record instead.
void FastEvalUpdate(Position& pos, Move move);
