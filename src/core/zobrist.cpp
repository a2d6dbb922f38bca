#include "core/zobrist.h"

#include <random>

#include "core/position.h"

uint64_t pieceKeys[PIECE_KEYS];
uint64_t castleKeys[CASTLE_KEYS];
uint64_t epKeys[EP_KEYS];
uint64_t squareKeys[PIECE_CODE_MAX + 1][KEY_SQUARES];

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
  std::mt19937 gen(KEY_SEED);
  for (uint64_t& key : pieceKeys) key = NextKey(gen);
  for (int i = 1; i < EP_KEYS; i++) epKeys[i] = NextKey(gen);
  for (int i = 1; i < CASTLE_KEYS; i++) castleKeys[i] = NextKey(gen);
  epKeys[0] = castleKeys[0] = 0;
  for (int code = PIECE_CODE_MIN; code <= PIECE_CODE_MAX; code++)
    for (int sq = 0; sq < KEY_SQUARES; sq++)
      if (OnBoard(sq))
        squareKeys[code][sq] = pieceKeys[PieceKeyIndex(static_cast<PieceCode>(code), sq)];
}

uint64_t CalcHashKey(Position& pos) {
  uint64_t key = 0;
  for (int side : {pos.wtm, 1 - pos.wtm}) {
    const PieceList& list = pos.pieceLists[side];
    for (int i = list.First(); i != 0; i = list.next[i])
      key ^= PieceKey(pos.board[list.square[i]], list.square[i]);
  }
  if (pos.wtm == BLACK) key = ~key;
  key ^= castleKeys[pos.stateStack[pos.ply].castling & (CASTLE_KEYS - 1)];
  key ^= epKeys[pos.stateStack[pos.ply].epFile];
  return key;
}

void UpdateHashKey(Position& pos, Move move, Square from, bool changed) {
  const Square to = MoveTo(move);
  const unsigned flags = MoveFlags(move);
  const PieceCode piece = pos.board[to];
  const BoardState& s = pos.stateStack[pos.ply];
  const BoardState& before = pos.stateStack[pos.ply - 1];
  const int own = pos.wtm;
  uint64_t k = pos.hashKey ^ PieceKey(piece, from) ^ PieceKey(piece, to);
  // A piece beyond the list's capacity was never in the key (capturedIndex
  // 0), so taking it must not XOR it out.
  if (s.captured != EMPTY && s.capturedIndex != 0) k ^= PieceKey(s.captured, to);
  k ^= epKeys[before.epFile];  // the old en-passant file always lapses; entry 0 is 0

  if (flags & MOVE_PROMO_MASK) {
    k ^= PieceKey(piece, from) ^ PieceKey(MakePiece(PAWN, own), from);
  } else if (flags & MOVE_EN_PASSANT) {
    const int taken = own == WHITE ? to - RANK_STEP : to + RANK_STEP;
    if (s.capturedIndex != 0) k ^= PieceKey(MakePiece(PAWN, 1 - own), taken);
  } else if (flags & (MOVE_CASTLE_K | MOVE_CASTLE_Q)) {
    const CastleRookSquares squares = CastleRookOf(pos, flags, own);
    const PieceCode rook = MakePiece(ROOK, own);
    // A rook beyond the list's capacity is not in the key either.
    if (s.castleRookIndex != 0) k ^= PieceKey(rook, squares.from) ^ PieceKey(rook, squares.to);
    // Castling never reports changed: its rights keys are exchanged here.
    k ^= castleKeys[s.castling] ^ castleKeys[before.castling];
  }
  k = ~k;
  if (changed) {
    if (IsPawn(piece) && s.captured == EMPTY)
      k ^= epKeys[s.epFile];
    else
      k ^= castleKeys[s.castling] ^ castleKeys[before.castling];
  }
  pos.hashKey = k;
}
