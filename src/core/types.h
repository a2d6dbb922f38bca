// Shared encodings: colours, pieces, squares, moves, castling rights.
// Every module speaks these; nothing here has state.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Colours are indices. `wtm` (1 = White to move) doubles as the index of the
// side to move, so 1 - wtm is always the opponent.
constexpr int BLACK = 0;
constexpr int WHITE = 1;

// ---------------------------------------------------------------------------
// Piece types and the codes that fill board cells: code = type * 2 + colour,
// 0 = empty. So code >> 1 is the type, code & 1 the colour, code ^ 1 the same
// piece of the other colour.
using PieceType = int;
constexpr PieceType NO_TYPE = 0;
constexpr PieceType KING = 1;
constexpr PieceType QUEEN = 2;
constexpr PieceType ROOK = 3;
constexpr PieceType BISHOP = 4;
constexpr PieceType KNIGHT = 5;
constexpr PieceType PAWN = 6;
constexpr int PIECE_TYPES = 7;  // table size for arrays indexed by type

using PieceCode = uint8_t;
constexpr PieceCode EMPTY = 0;
constexpr PieceCode PIECE_CODE_MIN = 2;   // black king
constexpr PieceCode PIECE_CODE_MAX = 13;  // white pawn

constexpr PieceCode MakePiece(PieceType type, int colour) {
  return static_cast<PieceCode>(type * 2 + colour);
}
constexpr PieceType TypeOf(PieceCode code) { return code >> 1; }
constexpr int ColourOf(PieceCode code) { return code & 1; }
constexpr bool IsPawn(PieceCode code) { return (code & ~1) == 12; }

// ---------------------------------------------------------------------------
// Squares are 0x88 indices: rank * 16 + file, rank 0 = White's first rank,
// file 0 = the a-file. Off-board indices have bit 0x08 or 0x80 set.
using Square = uint8_t;
constexpr int BOARD_CELLS = 0x89;  // indices 0..0x88; off-board cells stay 0
constexpr int RANK_STEP = 16;

constexpr Square MakeSquare(int file, int rank) {
  return static_cast<Square>(rank * RANK_STEP + file);
}
constexpr int FileOf(int sq) { return sq & 7; }
constexpr int RankOf(int sq) { return sq >> 4; }
constexpr bool OnBoard(int sq) { return (sq & 0x88) == 0; }

constexpr Square SQ_A1 = MakeSquare(0, 0);
constexpr Square SQ_C1 = MakeSquare(2, 0);
constexpr Square SQ_D1 = MakeSquare(3, 0);
constexpr Square SQ_E1 = MakeSquare(4, 0);
constexpr Square SQ_F1 = MakeSquare(5, 0);
constexpr Square SQ_G1 = MakeSquare(6, 0);
constexpr Square SQ_H1 = MakeSquare(7, 0);
constexpr Square SQ_A8 = MakeSquare(0, 7);
constexpr Square SQ_C8 = MakeSquare(2, 7);
constexpr Square SQ_D8 = MakeSquare(3, 7);
constexpr Square SQ_E8 = MakeSquare(4, 7);
constexpr Square SQ_F8 = MakeSquare(5, 7);
constexpr Square SQ_G8 = MakeSquare(6, 7);
constexpr Square SQ_H8 = MakeSquare(7, 7);

// ---------------------------------------------------------------------------
// Move: one 32-bit word.
//
//   bits  0..7   destination square (of a castling, the king's: g1, c1,
//                g8 or c8, also where the king stands on it already)
//   bits  8..15  the mover's index in its colour's piece list (the origin
//                is not stored: it is that entry's square, so a move only
//                means something in the position it was generated for)
//   bits 16..23  flags:
//                  bits 0..2  promotion piece (0 none, PROMO_QUEEN ..
//                             PROMO_BISHOP), bit 3 always 0
//                  0x10       MOVE_CAPTURE (also on en passant and
//                             capturing promotions)
//                  0x20       MOVE_CASTLE_K (the king to g1 / g8)
//                  0x40       MOVE_CASTLE_Q (the king to c1 / c8)
//                  0x80       MOVE_EN_PASSANT (always with MOVE_CAPTURE)
//                A flags byte of 0xFF never occurs in a real move and marks
//                an empty slot.
//   bits 24..31  ordering score (0 from the generators; ignored by
//                make and unmake)
using Move = uint32_t;

constexpr unsigned MOVE_PROMO_MASK = 0x07;
constexpr unsigned MOVE_CAPTURE = 0x10;
constexpr unsigned MOVE_CASTLE_K = 0x20;
constexpr unsigned MOVE_CASTLE_Q = 0x40;
constexpr unsigned MOVE_EN_PASSANT = 0x80;
constexpr unsigned MOVE_NO_FLAGS_SLOT = 0xFF;

constexpr unsigned PROMO_NONE = 0;
constexpr unsigned PROMO_QUEEN = 1;
constexpr unsigned PROMO_KNIGHT = 2;
constexpr unsigned PROMO_ROOK = 3;
constexpr unsigned PROMO_BISHOP = 4;

constexpr Move MakeMoveWord(int to, int index, unsigned flags, unsigned score = 0) {
  return static_cast<Move>(to & 0xFF) | (static_cast<Move>(index & 0xFF) << 8) |
         (static_cast<Move>(flags & 0xFF) << 16) | (static_cast<Move>(score & 0xFF) << 24);
}
constexpr Square MoveTo(Move m) { return static_cast<Square>(m & 0xFF); }
constexpr int MoveIndex(Move m) { return (m >> 8) & 0xFF; }
constexpr unsigned MoveFlags(Move m) { return (m >> 16) & 0xFF; }
constexpr unsigned MoveScore(Move m) { return m >> 24; }
constexpr unsigned MovePromo(Move m) { return MoveFlags(m) & MOVE_PROMO_MASK; }
// An empty move slot: a flags byte no real move has, so it matches nothing.
constexpr Move MOVE_NONE = MakeMoveWord(0, 0, MOVE_NO_FLAGS_SLOT);
// Moves are the same when destination, piece index and flags agree; the
// score byte is not part of a move's identity.
constexpr Move MOVE_IDENTITY_MASK = 0x00FFFFFF;
constexpr bool SameMove(Move a, Move b) { return ((a ^ b) & MOVE_IDENTITY_MASK) == 0; }

// The letter of each promotion value in coordinate text; SAN writes it in
// upper case.
constexpr char PROMO_LETTERS[] = "?qnrb";

// Black piece code of each promotion value; the mover's colour is XORed in.
constexpr PieceCode PROMO_BLACK_CODE[5] = {0, 4, 10, 6, 8};

// ---------------------------------------------------------------------------
// Scores: signed 16-bit centipawns from the side to move's point of view.
// The side to move gives mate: MATE_SCORE - ply of the mated position; the
// mated node itself returns ply - MATE_SCORE.
constexpr int16_t MATE_SCORE = 32000;
// Beyond this in absolute value a score is a mate score.
constexpr int16_t MATE_THRESHOLD = 31900;

// ---------------------------------------------------------------------------
// Castling rights, one bit each.
constexpr uint8_t CASTLE_WK = 1;
constexpr uint8_t CASTLE_WQ = 2;
constexpr uint8_t CASTLE_BK = 4;
constexpr uint8_t CASTLE_BQ = 8;
constexpr uint8_t CASTLE_ALL = 15;

// A castling right by index, 0..3: White king-side, White queen-side, Black
// king-side, Black queen-side; the right's bit is 1 << index.
constexpr int CASTLE_RIGHTS = 4;
constexpr int CastleRightIndex(unsigned flags, int colour) {
  return (colour == WHITE ? 0 : 2) + ((flags & MOVE_CASTLE_Q) ? 1 : 0);
}

// Where castling puts the king and the rook, whatever squares they start
// from: the g- and f-files king-side, the c- and d-files queen-side, on the
// mover's first rank.
constexpr Square CastleKingTo(unsigned flags, int colour) {
  const int rank = colour == WHITE ? 0 : 7;
  return MakeSquare((flags & MOVE_CASTLE_K) ? 6 : 2, rank);
}
constexpr Square CastleRookTo(unsigned flags, int colour) {
  const int rank = colour == WHITE ? 0 : 7;
  return MakeSquare((flags & MOVE_CASTLE_K) ? 5 : 3, rank);
}

// The rook of a castling move: where it starts and where it lands.
struct CastleRookSquares {
  Square from, to;
};
