// Making and taking back moves. Everything the position keeps is brought up
// to date here step by step, never by rescanning the board, except a pawn
// file rescanned when a capture or promotion takes a pawn from the end of its
// file's span.
//
// The common move, a quiet one of a piece or a pawn push, runs straight
// through: the key, the castling rights and the pawn files are updated with
// table look-ups instead of tests on the kind of move. Captures, promotions
// and castling add their part in a function of their own after it.
#include "core/make_move.h"

#include <array>
#include <cassert>

#include "core/position.h"
#include "core/zobrist.h"

namespace {

constexpr unsigned MOVE_CASTLES = MOVE_CASTLE_K | MOVE_CASTLE_Q;
// The moves that leave the straight path of MakeMove and UnmakeMove.
constexpr unsigned MOVE_SPECIAL = MOVE_CAPTURE | MOVE_CASTLES | MOVE_PROMO_MASK;
// The moves whose pawn files the take-back restores from saved values.
constexpr unsigned MOVE_SAVES_PAWN_FILES = MOVE_CAPTURE | MOVE_PROMO_MASK;

constexpr uint8_t OwnRights(int colour) {
  return colour == WHITE ? CASTLE_WK | CASTLE_WQ : CASTLE_BK | CASTLE_BQ;
}

// The rights lost when a move leaves or enters a square are the position's
// castle set-up's (rightsLostAt). While a right stands, its king and rook
// are at home (set-ups drop the others, and every move that takes either
// away clears it), so whatever leaves or enters a home square is that king
// or rook, moving or taken. Kings elsewhere (a set-up may hold two) are
// dealt with here: any king of a colour that moves or is taken (the latter
// only in set-ups no game reaches) takes its side's rights with it; by
// piece code.
constexpr std::array<uint8_t, PIECE_CODE_MAX + 1> KING_RIGHTS = [] {
  std::array<uint8_t, PIECE_CODE_MAX + 1> lost{};
  lost[MakePiece(KING, WHITE)] = OwnRights(WHITE);
  lost[MakePiece(KING, BLACK)] = OwnRights(BLACK);
  return lost;
}();

// Where the pawn taken en passant by a pawn of colour arriving on to stands.
constexpr Square EnPassantVictim(int to, int colour) {
  return static_cast<Square>(colour == WHITE ? to - RANK_STEP : to + RANK_STEP);
}

// The linked entry of colour's list standing on sq, 0 for none (an empty
// square, a piece of the other colour, or one beyond the list's capacity).
int EntryOf(Position& pos, int colour, int sq) {
  const PieceCode code = pos.board[sq];
  return code != EMPTY && ColourOf(code) == colour ? pos.squareEntry[sq] : 0;
}

SavedPawnFiles& SavedFilesOf(Position& pos, int p) { return pos.savedPawnFiles[p - STATE_PLY_MIN]; }

void SavePawnFile(Position& pos, SavedPawnFiles& saved, int cell, int colour) {
  saved.file[saved.count++] = {static_cast<int8_t>(cell), static_cast<int8_t>(colour),
                               static_cast<int8_t>(pos.pawnMin[cell][colour]),
                               static_cast<int8_t>(pos.pawnMax[cell][colour])};
}

// A pawn of colour arrives on rel (relative rank) of the file at cell: it
// can only widen the file's span.
void PawnArrives(Position& pos, int cell, int colour, int rel) {
  if (rel < pos.pawnMin[cell][colour]) pos.pawnMin[cell][colour] = rel;
  if (rel > pos.pawnMax[cell][colour]) pos.pawnMax[cell][colour] = rel;
}

// A pawn of colour has left rel of the file at cell (the board already
// without it). Only a pawn at either end of the span narrows it; then the
// file is rescanned, unless that pawn was the file's only one.
void PawnLeaves(Position& pos, int cell, int colour, int rel) {
  const int least = pos.pawnMin[cell][colour], most = pos.pawnMax[cell][colour];
  if (rel != least && rel != most) return;
  if (least == most) {
    pos.pawnMin[cell][colour] = PAWN_MIN_NONE;
    pos.pawnMax[cell][colour] = PAWN_MAX_NONE;
    return;
  }
  ComputePawnFile(pos, cell - 1, colour);
}

// A push from relative rank fromRel to toRel on the file at cell. The
// squares the pawn crossed and entered were empty, so no other pawn of its
// colour stands from fromRel to toRel: the pawn was the rearmost of its file
// exactly when it is so afterwards, and the same for the foremost. That
// makes the update exactly reversible.
void MakePawnPush(Position& pos, int cell, int colour, int fromRel, int toRel) {
  if (pos.pawnMin[cell][colour] == fromRel) pos.pawnMin[cell][colour] = toRel;
  if (pos.pawnMax[cell][colour] < toRel) pos.pawnMax[cell][colour] = toRel;
}

void UndoPawnPush(Position& pos, int cell, int colour, int fromRel, int toRel) {
  if (pos.pawnMin[cell][colour] == toRel) pos.pawnMin[cell][colour] = fromRel;
  if (pos.pawnMax[cell][colour] == toRel) pos.pawnMax[cell][colour] = fromRel;
}

// After a capture or promotion is made, with wtm still the mover and ply
// the ply of the move's record: the files a pawn left, entered or was taken
// on, each saved first for the take-back. The tables come out as a rescan
// of those files would leave them.
void UpdatePawnFiles(Position& pos, PieceCode mover, PieceCode captured, Square from, Square to,
                     unsigned flags) {
  const int own = pos.wtm, opp = 1 - pos.wtm;
  SavedPawnFiles& saved = SavedFilesOf(pos, pos.ply);
  saved.count = 0;
  const int fromCell = FileOf(from) + 1, toCell = FileOf(to) + 1;
  if (IsPawn(mover)) {
    // A promotion brings no pawn of the mover to the file it arrives on.
    if (!(flags & MOVE_PROMO_MASK)) {
      SavePawnFile(pos, saved, toCell, own);
      PawnArrives(pos, toCell, own, RelativeRank(RankOf(to), own));
    }
    SavePawnFile(pos, saved, fromCell, own);
    PawnLeaves(pos, fromCell, own, RelativeRank(RankOf(from), own));
  }
  const bool enPassant = (flags & MOVE_EN_PASSANT) != 0;
  if (IsPawn(captured) || enPassant) {
    const int takenRank = enPassant ? RankOf(from) : RankOf(to);
    SavePawnFile(pos, saved, toCell, opp);
    PawnLeaves(pos, toCell, opp, RelativeRank(takenRank, opp));
  }
}

// Puts back what UpdatePawnFiles saved for the move of ply, latest first
// (one file can have been saved twice).
void RestorePawnFiles(Position& pos) {
  const SavedPawnFiles& saved = SavedFilesOf(pos, pos.ply);
  for (int n = saved.count; n-- > 0;) {
    const SavedPawnFile& f = saved.file[n];
    pos.pawnMin[f.cell][f.colour] = f.least;
    pos.pawnMax[f.cell][f.colour] = f.most;
  }
}

// A pawn's double step opens en passant when an enemy pawn stands beside
// its destination; beside the a- and h-files these cells are off the board
// and empty.
bool OpensEnPassant(Position& pos, Square from, Square to, int mover) {
  if (to - from != 2 * RANK_STEP && from - to != 2 * RANK_STEP) return false;
  const PieceCode enemyPawn = MakePiece(PAWN, 1 - mover);
  return pos.board[to + 1] == enemyPawn || pos.board[to - 1] == enemyPawn;
}

// The part of MakeMove for captures, promotions and castling, kept out of
// its straight path so that the common moves stay short. Called after the
// mover stands on its destination, with ply raised and wtm still the mover;
// returns what the move adds to the key. squareEntry still names the
// captured piece on the destination.
[[gnu::noinline]] uint64_t MakeSpecialMove(Position& pos, Move move, Square from, PieceCode piece,
                                           PieceCode captured) {
  const int own = pos.wtm, opp = 1 - pos.wtm;
  const Square to = MoveTo(move);
  const int idx = MoveIndex(move);
  const unsigned flags = MoveFlags(move);
  PieceList& ownList = pos.pieceLists[own];
  BoardState& s = pos.stateStack[pos.ply];
  uint64_t key = 0;
  if (flags & MOVE_CAPTURE) {
    PieceList& oppList = pos.pieceLists[opp];
    pos.material.pieces[opp]--;
    int i;
    if (flags & MOVE_EN_PASSANT) {
      const Square taken = EnPassantVictim(to, own);
      pos.material.weight[opp] -= phaseWeight[PAWN];
      i = EntryOf(pos, opp, taken);
      pos.board[taken] = EMPTY;
      pos.occupancy[opp] ^= SquareBit(taken);
      // A piece beyond the list's capacity was never in the key, so taking
      // it must not XOR it out.
      if (i != 0) key ^= PieceKey(MakePiece(PAWN, opp), taken);
    } else {
      pos.material.weight[opp] -= phaseWeight[TypeOf(captured)];
      i = captured != EMPTY && ColourOf(captured) == opp ? pos.squareEntry[to] : 0;
      pos.occupancy[opp] ^= SquareBit(to);
      if (i != 0) key ^= PieceKey(captured, to);
    }
    if (i != 0) {
      oppList.count--;
      oppList.Unlink(i);
    }
    s.capturedIndex = static_cast<uint8_t>(i);  // 0: a piece beyond the list's capacity
  }

  if (const unsigned promo = flags & MOVE_PROMO_MASK) {
    assert(promo <= PROMO_BISHOP);
    const PieceCode code = static_cast<PieceCode>(PROMO_BLACK_CODE[promo] ^ own);
    pos.board[to] = code;
    key ^= PieceKey(piece, to) ^ PieceKey(code, to);
    pos.material.weight[own] += phaseWeight[TypeOf(code)] - phaseWeight[PAWN];
    s.promoNext = ownList.next[idx];
    // Just before the last entry, which is the king: the list's value order
    // is kept apart from a promoted piece, and the king stays last. In a
    // position set up without a king the entry kingIter names may have been
    // captured; the last linked entry is always a safe place.
    ownList.MoveBefore(idx, ownList.Last());
  } else if (flags & MOVE_CASTLES) {
    // The king stands on its destination already. In Chess960 the rook may
    // start where the king lands or land where the king stood, and either
    // may not move at all: so the rook's home is emptied before both pieces
    // are put down, the occupancy is set rather than toggled, and whatever
    // stood on the king's destination was no capture. squareEntry still
    // names the rook on its home square.
    const CastleRookSquares rook = CastleRookOf(pos, flags, own);
    const int i = EntryOf(pos, own, rook.from);
    s.castleRookIndex = static_cast<uint8_t>(i);
    s.captured = EMPTY;
    pos.board[rook.from] = EMPTY;
    pos.board[to] = piece;
    pos.board[rook.to] = MakePiece(ROOK, own);
    pos.occupancy[own] = (pos.occupancy[own] & ~(SquareBit(from) | SquareBit(rook.from))) |
                         SquareBit(to) | SquareBit(rook.to);
    pos.squareEntry[rook.to] = static_cast<uint8_t>(i);
    // A rook beyond the list's capacity has no entry and is not in the key;
    // the sentinel's square stays untouched so that the take-back restores
    // everything.
    if (i != 0) {
      ownList.square[i] = rook.to;
      const PieceCode code = MakePiece(ROOK, own);
      key ^= PieceKey(code, rook.from) ^ PieceKey(code, rook.to);
    }
  }
  if (flags & MOVE_SAVES_PAWN_FILES) UpdatePawnFiles(pos, piece, captured, from, to, flags);
  return key;
}

// The take-back of what MakeSpecialMove did, with wtm the mover again and
// the mover back on from.
[[gnu::noinline]] void UnmakeSpecialMove(Position& pos, Move move, Square from) {
  const int own = pos.wtm, opp = 1 - pos.wtm;
  const Square to = MoveTo(move);
  const int idx = MoveIndex(move);
  const unsigned flags = MoveFlags(move);
  const BoardState& s = pos.stateStack[pos.ply];
  PieceList& ownList = pos.pieceLists[own];
  if (flags & MOVE_CAPTURE) {
    PieceList& oppList = pos.pieceLists[opp];
    const int i = s.capturedIndex;
    if (flags & MOVE_EN_PASSANT) {
      pos.material.weight[opp] += phaseWeight[PAWN];
      const Square taken = EnPassantVictim(to, own);
      pos.board[taken] = MakePiece(PAWN, opp);
      pos.occupancy[opp] ^= SquareBit(taken);
      pos.squareEntry[taken] = static_cast<uint8_t>(i);
      if (i != 0) oppList.square[i] = taken;
    } else {
      pos.material.weight[opp] += phaseWeight[TypeOf(s.captured)];
      pos.occupancy[opp] ^= SquareBit(to);
      pos.squareEntry[to] = static_cast<uint8_t>(i);
    }
    // Index 0 means the piece had no entry; relinking the sentinel would
    // corrupt the list.
    if (i != 0) {
      oppList.Relink(i);
      oppList.count++;
    }
    pos.material.pieces[opp]++;
  }
  if (const unsigned promo = flags & MOVE_PROMO_MASK) {
    pos.board[from] = MakePiece(PAWN, own);
    // The promoted entry is the mover's own index: where MakeMove put it
    // depends on the list, but putting it back before its old successor
    // restores the order in every case, also when it was the last entry.
    ownList.MoveBefore(idx, s.promoNext);
    pos.material.weight[own] += phaseWeight[PAWN] - phaseWeight[TypeOf(PROMO_BLACK_CODE[promo])];
  } else if (flags & MOVE_CASTLES) {
    // As in MakeSpecialMove: the squares of king and rook may overlap, so
    // both are put back on their homes last (the king's by its code: the
    // straight path has emptied its square when the king had not moved).
    const CastleRookSquares rook = CastleRookOf(pos, flags, own);
    pos.board[rook.to] = EMPTY;
    pos.board[rook.from] = MakePiece(ROOK, own);
    pos.board[from] = MakePiece(KING, own);
    pos.occupancy[own] = (pos.occupancy[own] & ~(SquareBit(to) | SquareBit(rook.to))) |
                         SquareBit(from) | SquareBit(rook.from);
    pos.squareEntry[rook.from] = s.castleRookIndex;
    if (s.castleRookIndex != 0) ownList.square[s.castleRookIndex] = rook.from;
  }
  if (flags & MOVE_SAVES_PAWN_FILES) RestorePawnFiles(pos);
}

}  // namespace

void MakeMove(Position& pos, Move move) {
  assert(pos.ply < STATE_PLY_MAX);  // the new record must exist
  BoardState& before = pos.stateStack[pos.ply];
  // The take-back restores the running sums from the record of this ply.
  before.savedValOpn = pos.valOpn;
  before.savedValEnd = pos.valEnd;
  const int own = pos.wtm, opp = 1 - pos.wtm;
  const Square to = MoveTo(move);
  const int idx = MoveIndex(move);
  const unsigned flags = MoveFlags(move);
  PieceList& ownList = pos.pieceLists[own];
  const Square from = ownList.square[idx];
  const PieceCode piece = pos.board[from];
  const PieceCode captured = pos.board[to];
  const uint8_t oldRights = before.castling;

  pos.ply++;
  BoardState& s = pos.stateStack[pos.ply];
  s.captured = captured;
  s.from = from;
  s.to = to;
  s.savedReversible = pos.reversibleMoves;
  s.epFile = 0;
  s.capturedIndex = 0;
  pos.keyHistory[KEY_HISTORY_PLY0 + pos.ply] = pos.hashKey;
  unsigned reversible = pos.reversibleMoves + 1u;

  pos.board[to] = piece;
  pos.board[from] = EMPTY;
  pos.occupancy[own] ^= SquareBit(from) | SquareBit(to);
  ownList.square[idx] = to;
  // The side to move's complement and the lapse of the old en-passant file
  // (entry 0 is 0) come with every move.
  uint64_t key =
      ~(pos.hashKey ^ epKeys[before.epFile]) ^ PieceKey(piece, from) ^ PieceKey(piece, to);

  uint8_t rights = oldRights;
  if (oldRights != 0) {
    const uint8_t* lostAt = pos.castleSetup.rightsLostAt;
    rights &= ~(lostAt[from] | lostAt[to] | KING_RIGHTS[piece] | KING_RIGHTS[captured]);
    if (rights != oldRights) {
      key ^= castleKeys[rights] ^ castleKeys[oldRights];
      reversible = 0;
    }
  }
  s.castling = rights;

  if (IsPawn(piece)) {
    reversible = 0;
    if (flags == 0) {
      if (OpensEnPassant(pos, from, to, own)) {
        s.epFile = static_cast<uint8_t>(FileOf(to) + 1);
        key ^= epKeys[s.epFile];
      }
      MakePawnPush(pos, FileOf(to) + 1, own, RelativeRank(RankOf(from), own),
                   RelativeRank(RankOf(to), own));
    }
  }

  if (flags & MOVE_SPECIAL) {
    key ^= MakeSpecialMove(pos, move, from, piece, captured);
    reversible = 0;
  }
  pos.squareEntry[to] = static_cast<uint8_t>(idx);

  pos.reversibleMoves = static_cast<uint16_t>(reversible);
  pos.hashKey = key;
  pos.wtm = opp;
}

void UnmakeMove(Position& pos, Move move) {
  const int own = 1 - pos.wtm;
  const Square to = MoveTo(move);
  const int idx = MoveIndex(move);
  const unsigned flags = MoveFlags(move);
  const BoardState& s = pos.stateStack[pos.ply];
  PieceList& ownList = pos.pieceLists[own];
  const Square from = s.from;
  const PieceCode piece = pos.board[to];

  ownList.square[idx] = from;
  pos.board[from] = piece;
  pos.board[to] = s.captured;
  pos.occupancy[own] ^= SquareBit(from) | SquareBit(to);
  pos.squareEntry[from] = static_cast<uint8_t>(idx);
  pos.wtm = own;
  pos.hashKey = pos.keyHistory[KEY_HISTORY_PLY0 + pos.ply];
  pos.reversibleMoves = s.savedReversible;

  if (flags == 0 && IsPawn(piece))
    UndoPawnPush(pos, FileOf(to) + 1, own, RelativeRank(RankOf(from), own),
                 RelativeRank(RankOf(to), own));

  if (flags & MOVE_SPECIAL) UnmakeSpecialMove(pos, move, from);

  pos.ply--;
  pos.valOpn = pos.stateStack[pos.ply].savedValOpn;
  pos.valEnd = pos.stateStack[pos.ply].savedValEnd;
}

void MakeNullMove(Position& pos) {
  assert(pos.ply < STATE_PLY_MAX);
  pos.wtm = 1 - pos.wtm;
  pos.stateStack[pos.ply + 1] = pos.stateStack[pos.ply];
  pos.stateStack[pos.ply + 1].epFile = 0;
  // Tells the search one ply down that the last move was a null move.
  pos.stateStack[pos.ply].to = NULL_MOVE_TO;
  pos.ply++;
  pos.hashKey = ~pos.hashKey;
  pos.keyHistory[KEY_HISTORY_PLY0 + pos.ply] = pos.hashKey;
}

void UnmakeNullMove(Position& pos) {
  pos.wtm = 1 - pos.wtm;
  pos.hashKey = ~pos.hashKey;
  pos.ply--;
}
