/*
 * Tests a single move word against the board, without generating the full move list. HashMoveValid
 * first rejects words whose flags, target or list index cannot belong to this position, and only
 * then reads the origin square and piece through that index. Pawn moves and castlings go to
 * helpers, and the other pieces are judged by geometry and blockers. Except for castlings, a true
 * answer does not mean the mover's king is left unattacked.
 */
#include "movegen/hash_move.h"

#include <cstdlib>

#include "core/position.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"

namespace {

constexpr unsigned MOVE_FLAG_BITS =
    MOVE_PROMO_MASK | MOVE_CAPTURE | MOVE_CASTLE_K | MOVE_CASTLE_Q | MOVE_EN_PASSANT;
constexpr unsigned MOVE_CASTLES = MOVE_CASTLE_K | MOVE_CASTLE_Q;
constexpr Move MOVE_WITHOUT_SCORE = 0x00FFFFFF;

// Index 0 ends the chain, so it can never name a piece. The caller reads list.square[index] only
// after this walk has found the index.
bool IsLinked(const PieceList& list, int index) {
  if (index == 0) return false;
  for (int i = list.First(); i != 0; i = list.next[i])
    if (i == index) return true;
  return false;
}

bool CastleValid(Position& pos, Move move, int side) {
  Move castles[CASTLES_MAX];
  int count = 0;
  GenerateCastlesFor(pos, side, castles, count);
  // Generated castlings carry score 0, so the stored move's top byte is masked off before the
  // words are compared.
  for (int k = 0; k < count; k++)
    if (castles[k] == (move & MOVE_WITHOUT_SCORE)) return true;
  return false;
}

// The pawn's move by the generator's rules: on the promotion rank every
// move promotes and nowhere else; pushes need empty squares; en passant
// needs the position's en-passant file.
bool PawnMoveValid(Position& pos, unsigned flags, int from, int to, int side) {
  const int forward = side == WHITE ? RANK_STEP : -RANK_STEP;
  const int rank = RankOf(from);
  const bool promoting = rank == (side == WHITE ? 6 : 1);
  if (flags & MOVE_CASTLES) return false;
  if (promoting != ((flags & MOVE_PROMO_MASK) != 0)) return false;
  if (flags & MOVE_CAPTURE) {
    // The division gives the direction as +1 or -1 rank, so a capture must land one rank ahead on
    // a neighbouring file.
    if (std::abs(FileOf(to) - FileOf(from)) != 1 || RankOf(to) - rank != forward / RANK_STEP)
      return false;
    if (!(flags & MOVE_EN_PASSANT))
      return pos.board[to] != EMPTY && ColourOf(pos.board[to]) != side;
    const int epFile = pos.stateStack[pos.ply].epFile;
    // epFile counts from 1, with 0 for none: a stored 5 means FileOf(to) must be 4, the e-file.
    return pos.board[to] == EMPTY && epFile != 0 && FileOf(to) == epFile - 1 &&
           rank == (side == WHITE ? 4 : 3);
  }
  if (flags & MOVE_EN_PASSANT) return false;
  if (pos.board[to] != EMPTY) return false;
  if (to == from + forward) return true;
  return to == from + 2 * forward && rank == (side == WHITE ? 1 : 6) &&
         pos.board[from + forward] == EMPTY;
}

}  // namespace

bool HashMoveValid(Position& pos, Move move, int side) {
  const unsigned flags = MoveFlags(move);
  if (flags == MOVE_NO_FLAGS_SLOT || (flags & ~MOVE_FLAG_BITS) != 0) return false;
  if ((flags & MOVE_PROMO_MASK) > PROMO_BISHOP) return false;
  const int to = MoveTo(move);
  if (!OnBoard(to)) return false;
  const PieceList& list = pos.pieceLists[side];
  const int index = MoveIndex(move);
  if (!IsLinked(list, index)) return false;
  const int from = list.square[index];
  const PieceCode piece = pos.board[from];
  // A Chess960 king that stands on its castling destination already
  // castles without moving.
  if ((to == from && !(flags & MOVE_CASTLES)) || piece == EMPTY || ColourOf(piece) != side)
    return false;
  const PieceType type = TypeOf(piece);
  if (type == PAWN) return PawnMoveValid(pos, flags, from, to, side);

  // Only pawns promote or take en passant, and only the king castles.
  if (flags & (MOVE_PROMO_MASK | MOVE_EN_PASSANT)) return false;
  // This must come before the target test: in Chess960 the king's destination may hold the
  // castling rook, which that test would reject as an own piece.
  if (flags & MOVE_CASTLES) return type == KING && CastleValid(pos, move, side);
  const PieceCode target = pos.board[to];
  const bool capture = (flags & MOVE_CAPTURE) != 0;
  // The capture flag must agree with the board: set on an enemy piece, clear on an empty square.
  if (target != EMPTY ? (ColourOf(target) == side || !capture) : capture) return false;
  const int df = std::abs(FileOf(to) - FileOf(from));
  const int dr = std::abs(RankOf(to) - RankOf(from));
  switch (type) {
    case KING: return df <= 1 && dr <= 1;
    // A sum of 3 with neither part zero leaves only 1+2 and 2+1; 3+0 is a straight line.
    case KNIGHT: return df + dr == 3 && df != 0 && dr != 0;
    case QUEEN:
    case ROOK:
    case BISHOP:
      return (AttackMaskOf(from, to) & AttackBit(type)) != 0 &&
             PathClear(pos, static_cast<Square>(to), static_cast<Square>(from));
    default: return false;
  }
}
