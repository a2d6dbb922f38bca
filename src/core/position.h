// A position: board, piece lists, per-ply state records, tallies and
// pawn-file tables. The game's position belongs to the engine; each search
// thread works on a copy of its own.
#pragma once

#include <cstdint>

#include "core/bitboard.h"
#include "core/types.h"

// Value of each piece type on the exchange scale; it orders the piece lists.
constexpr int16_t pieceValue[PIECE_TYPES] = {0, 15000, 120, 60, 40, 40, 10};
// Contribution of each piece type to the game-phase weight.
constexpr uint8_t phaseWeight[PIECE_TYPES] = {0, 0, 12, 6, 4, 4, 1};

// A colour's pieces as a doubly linked list over small indices, sentinel at
// index 0. Indices are handed out 1, 2, 3 ... and never reused until Clear,
// so a Move can name its piece by index for the whole game. A captured entry
// is unlinked but keeps its own links, so its take-back relinks it in place.
struct PieceList {
  static constexpr int MAX_PIECES = 32;

  uint8_t square[MAX_PIECES + 2];  // [0] sentinel, [33] spare
  uint8_t prev[MAX_PIECES + 1];
  uint8_t next[MAX_PIECES + 1];
  uint8_t used;   // highest index handed out
  uint8_t count;  // entries currently linked

  void Clear();
  void Append(Square sq);     // link a new entry after the last one
  void PushFront(Square sq);  // link a new entry before the first one
  // i keeps its own links; caller adjusts count. Inline: every capture,
  // made or tried in an exchange, unlinks and relinks.
  void Unlink(int i) {
    next[prev[i]] = next[i];
    prev[next[i]] = prev[i];
  }
  // Inverse of Unlink.
  void Relink(int i) {
    next[prev[i]] = static_cast<uint8_t>(i);
    prev[next[i]] = static_cast<uint8_t>(i);
  }
  void MoveBefore(int i, int j);
  void SortByValue(const PieceCode* board);  // stable, by pieceValue of the piece on each square

  int First() const { return next[0]; }
  int Last() const { return prev[0]; }
};

// The king's entry of a colour: the last entry of its list after a set-up.
struct KingIter {
  uint8_t index;
};

// One record per ply. castling and epFile describe the position of this
// ply; the other fields describe the move that led to it, for taking it back.
struct BoardState {
  PieceCode captured;
  uint8_t capturedIndex;
  Square from;
  uint8_t castling;
  uint8_t castleRookIndex;
  uint8_t epFile;  // file + 1 of a pawn that just double-stepped beside an
                   // enemy pawn, 0 = no en-passant capture possible
  uint8_t promoNext;
  uint16_t savedReversible;
  Square to;  // 0xFF while a null move is made from this position
  int16_t savedValOpn;
  int16_t savedValEnd;
};

constexpr Square NULL_MOVE_TO = 0xFF;

// Plies -4..99: four game positions before the current one, then the
// search's plies.
constexpr int STATE_PLY_MIN = -4;
constexpr int STATE_PLY_MAX = 99;
constexpr int STATE_RECORDS = STATE_PLY_MAX - STATE_PLY_MIN + 1;

// The records indexed by ply: stateStack[p] is the record of ply p, for p
// in -4..99.
struct StateStack {
  BoardState records[STATE_RECORDS];
  BoardState& operator[](int p) { return records[p - STATE_PLY_MIN]; }
  const BoardState& operator[](int p) const { return records[p - STATE_PLY_MIN]; }
};

// The pawn files a capture or promotion changed, as they were before it, so
// that the take-back restores them instead of rescanning: at most the
// mover's files of departure and arrival and the file of a pawn taken. A
// push needs none: its take-back undoes it exactly.
struct SavedPawnFile {
  int8_t cell;  // file + 1
  int8_t colour;
  int8_t least, most;
};
constexpr int SAVED_PAWN_FILES = 3;
struct SavedPawnFiles {
  int count;
  SavedPawnFile file[SAVED_PAWN_FILES];
};

struct Material {
  int pieces[2];  // pieces on the board, kings and pawns included
  int weight[2];  // sum of phaseWeight over them
};

// Pawn-file tables are indexed by file + 1, so 0 and 9 are sentinels for the
// files beside a and h.
constexpr int PAWN_FILES = 10;
constexpr int PAWN_MIN_NONE = 7;
constexpr int PAWN_MAX_NONE = 0;

// keyHistory slot of ply p is entry KEY_HISTORY_PLY0 + p; it holds the key
// of the position before the move that led to ply p.
constexpr int KEY_HISTORY_PLY0 = 100;
constexpr int KEY_HISTORY_SLOTS = 204;

// Where castling starts from, fixed for the game at its set-up. In standard
// chess the kings start on the e-file and the rooks of the rights in the
// corners; in Chess960 a king anywhere between its two rooks, and each right
// belongs to the file of its rook. A right stands only while its king and
// its rook are on these squares.
struct CastleSetup {
  // Castling is Chess960's: the rooks may start anywhere, and a castling
  // move is written as the king taking its own rook.
  bool chess960;
  Square kingHome[2];              // by colour
  Square rookHome[CASTLE_RIGHTS];  // by right index
  // The rights that go when a move leaves or enters each square: those of
  // the king's and of the rooks' home squares, whatever moves or is taken
  // there.
  uint8_t rightsLostAt[BOARD_CELLS];
};

// Everything that makes up a position, so that a copy of it is one
// assignment and a comparison one ==. The engine's game and every search
// thread each hold their own.
struct Position {
  PieceCode board[BOARD_CELLS];
  int wtm;  // the side to move, 1 = White
  PieceList pieceLists[2];
  // The index of the linked entry on each occupied square, in the list of
  // the piece's colour, 0 for a piece beyond its list's capacity; what an
  // empty square holds means nothing. Finds a captured piece or a castling
  // rook without a walk of the list.
  uint8_t squareEntry[BOARD_CELLS];
  // The squares each colour's pieces stand on, following the board (pieces
  // beyond a list's capacity included): the generators test whole sets of
  // target squares against them.
  Bitboard occupancy[2];
  KingIter kingIter[2];
  StateStack stateStack;
  int ply;
  uint16_t reversibleMoves;
  Material material;
  int pawnMin[PAWN_FILES][2];
  int pawnMax[PAWN_FILES][2];
  int gameMoves;
  uint64_t hashKey;
  uint64_t keyHistory[KEY_HISTORY_SLOTS];
  // The material and piece-square sums, White minus Black; both wrap at
  // 16 bits.
  int16_t valOpn;
  int16_t valEnd;
  CastleSetup castleSetup;
  // Scratch of the moves made from each ply, for their take-back; no part
  // of what the position is.
  SavedPawnFiles savedPawnFiles[STATE_RECORDS];
};

// Member by member (padding aside), leaving out the scratch records and key
// slots above the current ply: the name of the first member that differs,
// or nullptr when the two are the same position.
const char* PositionDifference(const Position& a, const Position& b);
inline bool operator==(const Position& a, const Position& b) {
  return PositionDifference(a, b) == nullptr;
}
inline bool operator!=(const Position& a, const Position& b) { return !(a == b); }

// Relative rank of a square's rank for a colour: White counts from its first
// rank, Black from its own.
constexpr int RelativeRank(int rank, int colour) { return colour == WHITE ? rank : 7 - rank; }

// Recomputes pawnMin/pawnMax of files a..h for both colours from the board.
void InitPawnFiles(Position& pos);
// Recomputes one file of one colour from the board.
void ComputePawnFile(Position& pos, int file, int colour);
// Rebuilds both piece lists from the board in scan order, then by value.
void RebuildPieceLists(Position& pos);
// Fills squareEntry from both lists.
void IndexSquareEntries(Position& pos);
// Fills occupancy from the board.
void ComputeOccupancy(Position& pos);
// Points each colour's king entry at the last entry of its list.
void SetKingIters(Position& pos);
// The castling set-up of standard chess (kings on e1 and e8, rooks in the
// corners), written as Chess960 writes it when chess960 is set.
void SetStandardCastling(Position& pos, bool chess960);
// A Chess960 set-up: the kings' and the rights' rooks' home squares.
void SetCastleHomes(Position& pos, const Square (&kingHome)[2],
                    const Square (&rookHome)[CASTLE_RIGHTS]);
// Whether the set-up is standard chess's, whichever way it is written.
bool StandardCastleHomes(const Position& pos);

// The rook of a castling move (flags MOVE_CASTLE_K or MOVE_CASTLE_Q) of
// colour: its home square and the square castling puts it on.
inline CastleRookSquares CastleRookOf(const Position& pos, unsigned flags, int colour) {
  return {pos.castleSetup.rookHome[CastleRightIndex(flags, colour)], CastleRookTo(flags, colour)};
}
