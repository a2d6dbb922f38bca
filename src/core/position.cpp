// Position comparison and the whole-board rebuilds shared by the set-ups.
#include "core/position.h"

#include <cstddef>
#include <cstring>

namespace {

// The sums a record saves are those of its own ply, kept for taking back
// the move made from it: at the current ply they are scratch.
bool SameRecord(const BoardState& a, const BoardState& b, bool withSums) {
  return a.captured == b.captured && a.capturedIndex == b.capturedIndex && a.from == b.from &&
         a.castling == b.castling && a.castleRookIndex == b.castleRookIndex &&
         a.epFile == b.epFile && a.promoNext == b.promoNext &&
         a.savedReversible == b.savedReversible && a.to == b.to &&
         (!withSums || (a.savedValOpn == b.savedValOpn && a.savedValEnd == b.savedValEnd));
}

template <typename T, size_t N>
bool SameArray(const T (&a)[N], const T (&b)[N]) {
  // Taking the arrays by reference keeps their length, so sizeof covers the whole array; T may
  // itself be a row, as with pawnMin.
  return std::memcmp(a, b, sizeof a) == 0;
}

}  // namespace

// Names the first part that differs, or returns nullptr when all compared parts agree.
const char* PositionDifference(const Position& a, const Position& b) {
  if (!SameArray(a.board, b.board)) return "board";
  if (a.wtm != b.wtm) return "wtm";
  for (int c = 0; c < 2; c++) {
    const PieceList &x = a.pieceLists[c], &y = b.pieceLists[c];
    // Whole arrays are compared, unlinked entries included, so two lists that walk alike can still
    // differ here.
    if (!SameArray(x.square, y.square) || !SameArray(x.prev, y.prev) ||
        !SameArray(x.next, y.next) || x.used != y.used || x.count != y.count)
      return "pieceLists";
    if (a.kingIter[c].index != b.kingIter[c].index) return "kingIter";
  }
  // Empty squares are skipped because MakeMove leaves the old entry behind on the square a piece
  // left.
  for (int sq = 0; sq < BOARD_CELLS; sq++)
    if (a.board[sq] != EMPTY && a.squareEntry[sq] != b.squareEntry[sq]) return "squareEntry";
  if (!SameArray(a.occupancy, b.occupancy)) return "occupancy";
  // Must come before the record and key loops, which use a.ply as the bound for both positions.
  if (a.ply != b.ply) return "ply";
  // Records and key slots above the current ply are scratch of moves made
  // and taken back: they describe nothing.
  for (int p = STATE_PLY_MIN; p <= a.ply && p <= STATE_PLY_MAX; p++)
    if (!SameRecord(a.stateStack[p], b.stateStack[p], p < a.ply)) return "stateRecords";
  if (a.reversibleMoves != b.reversibleMoves) return "reversibleMoves";
  if (!SameArray(a.material.pieces, b.material.pieces) ||
      !SameArray(a.material.weight, b.material.weight))
    return "material";
  if (!SameArray(a.pawnMin, b.pawnMin) || !SameArray(a.pawnMax, b.pawnMax)) return "pawn files";
  if (a.gameMoves != b.gameMoves) return "gameMoves";
  if (a.hashKey != b.hashKey) return "hashKey";
  for (int slot = 0; slot <= KEY_HISTORY_PLY0 + a.ply && slot < KEY_HISTORY_SLOTS; slot++)
    if (a.keyHistory[slot] != b.keyHistory[slot]) return "keyHistory";
  if (a.valOpn != b.valOpn || a.valEnd != b.valEnd) return "evaluation sums";
  const CastleSetup &x = a.castleSetup, &y = b.castleSetup;
  if (x.chess960 != y.chess960 || !SameArray(x.kingHome, y.kingHome) ||
      !SameArray(x.rookHome, y.rookHome) || !SameArray(x.rightsLostAt, y.rightsLostAt))
    return "castleSetup";
  return nullptr;
}

// Pawns on the first or last rank cannot exist, so only ranks 1..6 are seen.
void ComputePawnFile(Position& pos, int file, int colour) {
  PieceCode pawn = MakePiece(PAWN, colour);
  // A file without pawns keeps these two values, which is how PawnLeaves also marks a file that
  // lost its only pawn.
  int least = PAWN_MIN_NONE;
  int most = PAWN_MAX_NONE;
  for (int rank = 1; rank <= 6; rank++) {
    if (pos.board[MakeSquare(file, rank)] != pawn) continue;
    int rel = RelativeRank(rank, colour);
    if (rel < least) least = rel;
    if (rel > most) most = rel;
  }
  // Cells are files shifted by one: the a-file is cell 1 and the h-file cell 8, which is why
  // PawnLeaves passes cell - 1.
  pos.pawnMin[file + 1][colour] = least;
  pos.pawnMax[file + 1][colour] = most;
}

void InitPawnFiles(Position& pos) {
  for (int file = 0; file < 8; file++) {
    ComputePawnFile(pos, file, BLACK);
    ComputePawnFile(pos, file, WHITE);
  }
}

// Entries are numbered afresh in square order, and the stable sort keeps that order among equal
// pieces. Earlier indices become meaningless, so squareEntry and kingIter have to be derived again
// afterwards.
void RebuildPieceLists(Position& pos) {
  pos.pieceLists[BLACK].Clear();
  pos.pieceLists[WHITE].Clear();
  for (int sq = 0; sq < BOARD_CELLS; sq++) {
    if (!OnBoard(sq) || pos.board[sq] == EMPTY) continue;
    pos.pieceLists[ColourOf(pos.board[sq])].Append(static_cast<Square>(sq));
  }
  pos.pieceLists[BLACK].SortByValue(pos.board);
  pos.pieceLists[WHITE].SortByValue(pos.board);
}

// Needs finished lists. Zeroing first matters: a piece beyond the list's capacity then reads 0,
// which MakeMove takes as having no entry.
void IndexSquareEntries(Position& pos) {
  for (uint8_t& entry : pos.squareEntry) entry = 0;
  for (const PieceList& list : pos.pieceLists)
    for (int i = list.First(); i != 0; i = list.next[i])
      pos.squareEntry[list.square[i]] = static_cast<uint8_t>(i);
}

// Reads the board rather than the lists, so pieces beyond a list's capacity are counted too.
void ComputeOccupancy(Position& pos) {
  pos.occupancy[BLACK] = pos.occupancy[WHITE] = 0;
  for (int sq = 0; sq < BOARD_CELLS; sq++)
    if (OnBoard(sq) && pos.board[sq] != EMPTY)
      pos.occupancy[ColourOf(pos.board[sq])] |= SquareBit(sq);
}

// Relies on the sorted order, which puts the king last; without a king the index names whichever
// piece ends the list.
void SetKingIters(Position& pos) {
  for (int c = 0; c < 2; c++) {
    pos.kingIter[c].index = static_cast<uint8_t>(pos.pieceLists[c].Last());
  }
}

namespace {

constexpr Square STANDARD_KING_HOME[2] = {SQ_E8, SQ_E1};
// Ordered by right bit, since SetCastleHomes ties entry r to 1 << r: h1 goes with bit 1, a8 with
// bit 8.
constexpr Square STANDARD_ROOK_HOME[CASTLE_RIGHTS] = {SQ_H1, SQ_A1, SQ_H8, SQ_A8};

}  // namespace

// Changes neither the rights still held nor the chess960 flag.
void SetCastleHomes(Position& pos, const Square (&kingHome)[2],
                    const Square (&rookHome)[CASTLE_RIGHTS]) {
  CastleSetup& c = pos.castleSetup;
  // The loops below only add bits, so marks from earlier homes would otherwise survive.
  for (uint8_t& lost : c.rightsLostAt) lost = 0;
  for (int colour = 0; colour < 2; colour++) {
    c.kingHome[colour] = kingHome[colour];
    const uint8_t own = colour == WHITE ? CASTLE_WK | CASTLE_WQ : CASTLE_BK | CASTLE_BQ;
    c.rightsLostAt[kingHome[colour]] |= own;
  }
  for (int r = 0; r < CASTLE_RIGHTS; r++) {
    c.rookHome[r] = rookHome[r];
    // MakeMove clears the marks of both squares of a move: with standard homes, a rook going from
    // a1 to take on a8 loses 2 | 8, turning rights 15 into 5.
    c.rightsLostAt[rookHome[r]] |= static_cast<uint8_t>(1 << r);
  }
}

void SetStandardCastling(Position& pos, bool chess960) {
  SetCastleHomes(pos, STANDARD_KING_HOME, STANDARD_ROOK_HOME);
  // The flag is independent of the homes: even on standard squares it makes MoveTextFrom write
  // castling as king takes rook.
  pos.castleSetup.chess960 = chess960;
}

// Compares the homes alone and ignores the chess960 flag, so a Chess960 game starting from the
// standard squares also gives true.
bool StandardCastleHomes(const Position& pos) {
  const CastleSetup& c = pos.castleSetup;
  for (int colour = 0; colour < 2; colour++)
    if (c.kingHome[colour] != STANDARD_KING_HOME[colour]) return false;
  for (int r = 0; r < CASTLE_RIGHTS; r++)
    if (c.rookHome[r] != STANDARD_ROOK_HOME[r]) return false;
  return true;
}
