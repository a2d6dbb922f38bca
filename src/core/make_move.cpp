// Making and taking back moves. Everything the position keeps is brought up
// to date here step by step, never by rescanning the board, except the two
// short list walks for a captured piece and a castling rook.
#include "core/make_move.h"

#include <cassert>
#include <cstdlib>

#include "core/position.h"
#include "core/zobrist.h"

namespace {

constexpr unsigned MOVE_CASTLES = MOVE_CASTLE_K | MOVE_CASTLE_Q;

constexpr uint8_t OwnRights(int colour) {
  return colour == WHITE ? CASTLE_WK | CASTLE_WQ : CASTLE_BK | CASTLE_BQ;
}

// The right a rook of colour gives up by leaving, or losing, sq.
constexpr uint8_t RookHomeRight(int sq, int colour) {
  if (colour == WHITE) return sq == SQ_H1 ? CASTLE_WK : sq == SQ_A1 ? CASTLE_WQ : 0;
  return sq == SQ_H8 ? CASTLE_BK : sq == SQ_A8 ? CASTLE_BQ : 0;
}

// Where the pawn taken en passant by a pawn of colour arriving on to stands.
constexpr Square EnPassantVictim(int to, int colour) {
  return static_cast<Square>(colour == WHITE ? to - RANK_STEP : to + RANK_STEP);
}

// The pawn files a move recomputed, as they were before it, so that the
// take-back restores them instead of rescanning: at most the mover's
// files of departure and arrival and the file of a pawn taken.
struct SavedPawnFile {
  int8_t cell;  // file + 1, or -1 when the slot is unused
  int8_t colour;
  int8_t least, most;
};
constexpr int SAVED_PAWN_FILES = 3;
SavedPawnFile savedPawnFiles[STATE_RECORDS][SAVED_PAWN_FILES];

SavedPawnFile* SavedFilesOf(int p) { return savedPawnFiles[p - STATE_PLY_MIN]; }

void UpdatePawnFile(SavedPawnFile& saved, int file, int colour) {
  saved = {static_cast<int8_t>(file + 1), static_cast<int8_t>(colour),
           static_cast<int8_t>(pawnMin[file + 1][colour]),
           static_cast<int8_t>(pawnMax[file + 1][colour])};
  ComputePawnFile(file, colour);
}

// Called with ply raised and the board not yet changed. Returns whether the
// rights changed, except for castling, whose rights keys UpdateHashKey
// exchanges itself.
bool UpdateCastlingRights(Move move, Square from) {
  BoardState& s = stateStack[ply];
  const int own = wtm;
  const Square to = MoveTo(move);
  const uint8_t old = s.castling;
  uint8_t rights = old;
  // Any king of the mover, not only the one at the king entry: a set-up may
  // hold two. A king taken (only in set-ups no game reaches) takes its
  // side's rights with it.
  if (board[from] == MakePiece(KING, own)) rights &= ~OwnRights(own);
  if (board[from] == MakePiece(ROOK, own)) rights &= ~RookHomeRight(from, own);
  if (board[to] == MakePiece(ROOK, 1 - own)) rights &= ~RookHomeRight(to, 1 - own);
  if (board[to] == MakePiece(KING, 1 - own)) rights &= ~OwnRights(1 - own);
  s.castling = rights;
  if (rights != old) reversibleMoves = 0;

  const unsigned flags = MoveFlags(move);
  if (flags & MOVE_CASTLES) {
    const CastleRookSquares rook = CastleRook(flags, own);
    PieceList& list = pieceLists[own];
    int i = list.First();
    while (i != 0 && list.square[i] != rook.from) i = list.next[i];
    s.castleRookIndex = static_cast<uint8_t>(i);
    board[rook.to] = board[rook.from];
    board[rook.from] = EMPTY;
    // A rook beyond the list's capacity has no entry; the sentinel's square
    // stays untouched so that the take-back restores everything.
    if (i != 0) list.square[i] = rook.to;
    reversibleMoves = 0;
    return false;
  }
  return rights != old;
}

// For a pawn of the mover, before the board changes. Returns whether a
// double step opened en passant.
bool ApplyPawnSpecials(Move move, Square from) {
  const Square to = MoveTo(move);
  if (std::abs(to - from) == 2 * RANK_STEP) {
    // Beside the a- and h-files these cells are off the board and empty.
    const PieceCode enemyPawn = MakePiece(PAWN, 1 - wtm);
    if (board[to + 1] == enemyPawn || board[to - 1] == enemyPawn) {
      stateStack[ply].epFile = static_cast<uint8_t>(FileOf(to) + 1);
      return true;
    }
  }
  if (MoveFlags(move) & MOVE_EN_PASSANT) board[EnPassantVictim(to, wtm)] = EMPTY;
  return false;
}

void UndoCastlingRook(Move move) {
  const BoardState& s = stateStack[ply];
  const CastleRookSquares rook = CastleRook(MoveFlags(move), wtm);
  board[rook.from] = board[rook.to];
  board[rook.to] = EMPTY;
  if (s.castleRookIndex != 0) pieceLists[wtm].square[s.castleRookIndex] = rook.from;
}

// With wtm the mover and ply the ply of the move's record, after making.
// piece is the code on the destination; only the files a pawn left, entered
// or was taken on are recomputed, each saved first for the take-back.
void UpdatePawnFiles(PieceCode piece, Square from, Move move) {
  const Square to = MoveTo(move);
  const unsigned flags = MoveFlags(move);
  SavedPawnFile* saved = SavedFilesOf(ply);
  int n = 0;
  if (IsPawn(piece)) {
    UpdatePawnFile(saved[n++], FileOf(to), wtm);
    if (flags != 0) UpdatePawnFile(saved[n++], FileOf(from), wtm);
  } else if (flags & MOVE_PROMO_MASK) {
    UpdatePawnFile(saved[n++], FileOf(to), wtm);
    UpdatePawnFile(saved[n++], FileOf(from), wtm);
  }
  if (IsPawn(stateStack[ply].captured) || (flags & MOVE_EN_PASSANT))
    UpdatePawnFile(saved[n++], FileOf(to), 1 - wtm);
  if (n < SAVED_PAWN_FILES) saved[n].cell = -1;
}

// Puts back what UpdatePawnFiles saved for the move of ply, latest first
// (one file can have been saved twice).
void RestorePawnFiles() {
  const SavedPawnFile* saved = SavedFilesOf(ply);
  int n = 0;
  while (n < SAVED_PAWN_FILES && saved[n].cell >= 0) n++;
  while (n-- > 0) {
    pawnMin[saved[n].cell][saved[n].colour] = saved[n].least;
    pawnMax[saved[n].cell][saved[n].colour] = saved[n].most;
  }
}

}  // namespace

void MakeMove(Move move) {
  assert(ply < STATE_PLY_MAX);  // the new record must exist
  // The take-back restores the running sums from the record of this ply.
  stateStack[ply].savedValOpn = valOpn;
  stateStack[ply].savedValEnd = valEnd;
  const int own = wtm, opp = 1 - wtm;
  const Square to = MoveTo(move);
  const int idx = MoveIndex(move);
  const unsigned flags = MoveFlags(move);
  PieceList& ownList = pieceLists[own];

  const BoardState& before = stateStack[ply];
  ply++;
  BoardState& s = stateStack[ply];
  s.castling = before.castling;
  s.savedReversible = reversibleMoves;
  reversibleMoves++;
  s.captured = board[to];
  const Square from = ownList.square[idx];
  s.from = from;
  s.to = to;

  // With no rights left and no castling, the rights cannot change.
  const bool rightsAtStake = s.castling != 0 || (flags & MOVE_CASTLES) != 0;
  bool changed;
  if (flags & MOVE_CAPTURE) {
    const bool enPassant = (flags & MOVE_EN_PASSANT) != 0;
    const Square taken = enPassant ? EnPassantVictim(to, own) : to;
    material.weight[opp] -= enPassant ? phaseWeight[PAWN] : phaseWeight[TypeOf(s.captured)];
    // Pawns come first, and most captures take pawns.
    PieceList& oppList = pieceLists[opp];
    int i = oppList.First();
    while (i != 0 && oppList.square[i] != taken) i = oppList.next[i];
    if (i != 0) {
      oppList.count--;
      oppList.Unlink(i);
    }
    s.capturedIndex = static_cast<uint8_t>(i);  // 0: a piece beyond the list's capacity
    reversibleMoves = 0;
    material.pieces[opp]--;
    changed = rightsAtStake && UpdateCastlingRights(move, from);
  } else {
    s.capturedIndex = 0;
    // Only kings and rooks (queens are tested with them) can touch the rights.
    changed = rightsAtStake && TypeOf(board[from]) <= ROOK && UpdateCastlingRights(move, from);
  }

  s.epFile = 0;
  if (IsPawn(board[from])) {
    // Always run: it also clears the square of a pawn taken en passant.
    if (ApplyPawnSpecials(move, from)) changed = true;
    reversibleMoves = 0;
  }
  board[to] = board[from];
  board[from] = EMPTY;

  if (const unsigned promo = flags & MOVE_PROMO_MASK) {
    assert(promo <= PROMO_BISHOP);
    const PieceCode code = static_cast<PieceCode>(PROMO_BLACK_CODE[promo] ^ own);
    board[to] = code;
    material.weight[own] += phaseWeight[TypeOf(code)] - phaseWeight[PAWN];
    s.promoNext = ownList.next[idx];
    // Just before the last entry, which is the king: the list's value order
    // is kept apart from a promoted piece, and the king stays last. In a
    // position set up without a king the entry kingIter names may have been
    // captured; the last linked entry is always a safe place.
    ownList.MoveBefore(idx, ownList.Last());
    reversibleMoves = 0;
  }
  ownList.square[idx] = to;

  keyHistory[KEY_HISTORY_PLY0 + ply] = hashKey;
  UpdateHashKey(move, from, changed);
  UpdatePawnFiles(board[to], from, move);
  wtm = opp;
}

void UnmakeMove(Move move) {
  const int own = 1 - wtm, opp = wtm;
  const Square to = MoveTo(move);
  const int idx = MoveIndex(move);
  const unsigned flags = MoveFlags(move);
  const unsigned promo = flags & MOVE_PROMO_MASK;
  const BoardState& s = stateStack[ply];
  PieceList& ownList = pieceLists[own];

  ownList.square[idx] = s.from;
  board[s.from] = promo ? MakePiece(PAWN, own) : board[to];
  wtm = own;
  board[to] = s.captured;
  hashKey = keyHistory[KEY_HISTORY_PLY0 + ply];
  reversibleMoves = s.savedReversible;

  if (flags & MOVE_CAPTURE) {
    PieceList& oppList = pieceLists[opp];
    const int i = s.capturedIndex;
    if (flags & MOVE_EN_PASSANT) {
      material.weight[opp] += phaseWeight[PAWN];
      const Square taken = EnPassantVictim(to, own);
      board[taken] = MakePiece(PAWN, opp);
      if (i != 0) oppList.square[i] = taken;
    } else {
      material.weight[opp] += phaseWeight[TypeOf(s.captured)];
    }
    // Index 0 means the piece had no entry; relinking the sentinel would
    // corrupt the list.
    if (i != 0) {
      oppList.Relink(i);
      oppList.count++;
    }
    material.pieces[opp]++;
  }
  if (promo) {
    // The promoted entry is the mover's own index: where MakeMove put it
    // depends on the list, but putting it back before its old successor
    // restores the order in every case, also when it was the last entry.
    ownList.MoveBefore(idx, s.promoNext);
    material.weight[own] += phaseWeight[PAWN] - phaseWeight[TypeOf(PROMO_BLACK_CODE[promo])];
  }
  if (flags & MOVE_CASTLES) UndoCastlingRook(move);
  RestorePawnFiles();

  ply--;
  valOpn = stateStack[ply].savedValOpn;
  valEnd = stateStack[ply].savedValEnd;
}

void MakeNullMove() {
  assert(ply < STATE_PLY_MAX);
  wtm = 1 - wtm;
  stateStack[ply + 1] = stateStack[ply];
  stateStack[ply + 1].epFile = 0;
  // Tells the search one ply down that the last move was a null move.
  stateStack[ply].to = NULL_MOVE_TO;
  ply++;
  hashKey = ~hashKey;
  keyHistory[KEY_HISTORY_PLY0 + ply] = hashKey;
}

void UnmakeNullMove() {
  wtm = 1 - wtm;
  hashKey = ~hashKey;
  ply--;
}
