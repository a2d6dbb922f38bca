/*
 * Recomputes from the board the data a position carries from move to move, and stops at the first
 * disagreement. Simple range tests come first, because ply then picks the state record that the
 * later tests read. The castling homes, each colour's piece list and tallies, the pawn tables and
 * the key follow. A failure travels back as false, its message handed up through why. The pawn
 * check writes to the position but puts back what it overwrote.
 */
#include "core/consistency.h"

#include "core/position.h"
#include "core/zobrist.h"

namespace {

// Gives back false in every case, so a caller can report and return in one statement; with a null
// why the message is dropped.
bool Fail(std::string* why, const std::string& message) {
  if (why) *why = message;
  return false;
}

// Works on 0x88 numbers: square 52 is 3 * 16 + 4, file 4 and rank 3, so it reads e4.
std::string SquareName(int sq) {
  return std::string{static_cast<char>('a' + FileOf(sq)), static_cast<char>('1' + RankOf(sq))};
}

// Walks the links first, noting what it meets in listed, entryAt and linkedIndex, then scans the
// board and holds those notes against it. The walk catches entries without a piece, the scan
// pieces without an entry.
bool ListIsConsistent(Position& pos, int colour, std::string* why) {
  const PieceList& list = pos.pieceLists[colour];
  const std::string side = colour == WHITE ? "white" : "black";
  // The bound on used must hold before the walk, which lets indexes up to used into linkedIndex,
  // an array of MAX_PIECES + 1 slots.
  if (list.used > PieceList::MAX_PIECES || list.count > list.used)
    return Fail(why, side + " list: used/count out of range");
  bool listed[BOARD_CELLS] = {};
  int entryAt[BOARD_CELLS] = {};
  bool linkedIndex[PieceList::MAX_PIECES + 1] = {};
  bool seenOfficer = false;
  int linked = 0;
  int prev = 0;
  for (int i = list.First(); i != 0; i = list.next[i]) {
    // Counting the steps also ends a walk whose links form a ring: with a count of 16 the 17th
    // step fails. The index is tested before it reaches an array.
    if (i > list.used || ++linked > list.count) return Fail(why, side + " list: broken links");
    if (list.prev[i] != prev) return Fail(why, side + " list: prev link mismatch");
    int sq = list.square[i];
    if (!OnBoard(sq) || pos.board[sq] == EMPTY || ColourOf(pos.board[sq]) != colour)
      return Fail(why, side + " list: entry on " + SquareName(sq) + " without its piece");
    if (listed[sq]) return Fail(why, side + " list: square listed twice");
    listed[sq] = true;
    entryAt[sq] = i;
    linkedIndex[i] = true;
    if (IsPawn(pos.board[sq]) && seenOfficer) return Fail(why, side + " list: pawn after a piece");
    if (!IsPawn(pos.board[sq])) seenOfficer = true;
    prev = i;
  }
  if (linked != list.count) return Fail(why, side + " list: count mismatch");
  if (list.Last() != prev) return Fail(why, side + " list: last entry mismatch");
  // The king entry is the last one. Only set-ups no game reaches (a side
  // without a king, or left in check with the other side to move) let a
  // capture take that entry's piece: the entry then stays where it is,
  // unlinked like any captured one, and nothing reads it as a king.
  const KingIter& king = pos.kingIter[colour];
  const bool kingEntryTaken =
      king.index != 0 && king.index <= list.used && !linkedIndex[king.index];
  if (king.index != list.Last() && !kingEntryTaken)
    return Fail(why, side + " list: king entry is not the last entry");

  int pieces = 0, weight = 0;
  Bitboard squares = 0;
  for (int sq = 0; sq < BOARD_CELLS; sq++) {
    if (!OnBoard(sq) || pos.board[sq] == EMPTY || ColourOf(pos.board[sq]) != colour) continue;
    pieces++;
    squares |= SquareBit(sq);
    weight += phaseWeight[TypeOf(pos.board[sq])];
    // Pieces beyond the list's capacity are legitimately unlisted.
    if (!listed[sq] && list.used < PieceList::MAX_PIECES)
      return Fail(why, side + " piece on " + SquareName(sq) + " not listed");
    // A piece that found no room in the list must have square entry 0, the value entryAt starts
    // with.
    if (pos.squareEntry[sq] != entryAt[sq])
      return Fail(why,
                  side + " piece on " + SquareName(sq) + ": square index disagrees with the list");
  }
  if (pos.occupancy[colour] != squares)
    return Fail(why, side + " occupancy disagrees with the board");
  if (pos.material.pieces[colour] != pieces || pos.material.weight[colour] != weight)
    return Fail(why, side + " material tallies disagree with the board");
  return true;
}

// ComputePawnFile writes into the position, so the stored pair is saved, recomputed in place,
// compared and put back before a failure is returned. File a sits in column 1 and h in column 8,
// between the sentinels.
bool PawnTablesAreConsistent(Position& pos, std::string* why) {
  for (int c = 0; c < 2; c++) {
    if (pos.pawnMin[0][c] != PAWN_MIN_NONE || pos.pawnMin[PAWN_FILES - 1][c] != PAWN_MIN_NONE ||
        pos.pawnMax[0][c] != PAWN_MAX_NONE || pos.pawnMax[PAWN_FILES - 1][c] != PAWN_MAX_NONE)
      return Fail(why, "pawn table sentinels changed");
    for (int file = 0; file < 8; file++) {
      int least = pos.pawnMin[file + 1][c], most = pos.pawnMax[file + 1][c];
      ComputePawnFile(pos, file, c);
      bool same = least == pos.pawnMin[file + 1][c] && most == pos.pawnMax[file + 1][c];
      pos.pawnMin[file + 1][c] = least;
      pos.pawnMax[file + 1][c] = most;
      if (!same)
        return Fail(why, std::string("pawn table of file ") + static_cast<char>('a' + file) +
                             " disagrees with the board");
    }
  }
  return true;
}

// Each right stands for its king and rook at home, the rook on the side of
// the king the right is named for; standard chess has its own homes, which
// its move generator knows; and the rights a move loses follow the homes.
bool CastleSetupIsConsistent(Position& pos, std::string* why) {
  const CastleSetup& c = pos.castleSetup;
  const uint8_t rights = pos.stateStack[pos.ply].castling;
  if (!c.chess960 && !StandardCastleHomes(pos))
    return Fail(why, "castling homes of Chess960 in a standard game");
  for (const Square home : c.kingHome)
    if (!OnBoard(home)) return Fail(why, "castling home off the board");
  for (const Square home : c.rookHome)
    if (!OnBoard(home)) return Fail(why, "castling home off the board");
  uint8_t lostAt[BOARD_CELLS] = {};
  for (int colour = 0; colour < 2; colour++)
    lostAt[c.kingHome[colour]] |= colour == WHITE ? CASTLE_WK | CASTLE_WQ : CASTLE_BK | CASTLE_BQ;
  for (int r = 0; r < CASTLE_RIGHTS; r++) {
    // Entered before the test for a standing right, since the table covers the homes of lost
    // rights as well.
    lostAt[c.rookHome[r]] |= static_cast<uint8_t>(1 << r);
    if (!(rights & (1 << r))) continue;
    const int colour = r < 2 ? WHITE : BLACK;
    const Square king = c.kingHome[colour], rook = c.rookHome[r];
    const bool kingSide = (r & 1) == 0;
    // For r = 3 the side is Black and the wing the queen's, so both pieces stand on rank 7 and the
    // rook's file is the lower.
    if (pos.board[king] != MakePiece(KING, colour) || pos.board[rook] != MakePiece(ROOK, colour) ||
        RankOf(king) != (colour == WHITE ? 0 : 7) || RankOf(rook) != RankOf(king) ||
        (FileOf(rook) > FileOf(king)) != kingSide)
      return Fail(why, "castling right without king and rook at home");
  }
  // Cells that are no home must hold 0, off-board cells included.
  for (int sq = 0; sq < BOARD_CELLS; sq++)
    if (lostAt[sq] != c.rightsLostAt[sq]) return Fail(why, "castling rights lost on other squares");
  return true;
}

}  // namespace

bool PositionIsConsistent(Position& pos, std::string* why) {
  for (int sq = 0; sq < BOARD_CELLS; sq++)
    if (!OnBoard(sq) && pos.board[sq] != EMPTY) return Fail(why, "off-board cell written");

  if (pos.wtm != WHITE && pos.wtm != BLACK) return Fail(why, "side to move out of range");
  if (pos.ply < 0 || pos.ply > STATE_PLY_MAX) return Fail(why, "ply out of range");
  const BoardState& s = pos.stateStack[pos.ply];
  // 0 means no capture; 1 to 8 are files a to h, so e is stored as 5.
  if (s.epFile > 8) return Fail(why, "en-passant file out of range");
  if (s.castling > CASTLE_ALL) return Fail(why, "castling rights out of range");
  if (!CastleSetupIsConsistent(pos, why)) return false;
  for (int c = 0; c < 2; c++)
    if (!ListIsConsistent(pos, c, why)) return false;
  if (!PawnTablesAreConsistent(pos, why)) return false;
  if (pos.hashKey != CalcHashKey(pos)) return Fail(why, "key differs from the key recomputed");
  return true;
}
