// Square relations by 0x88 difference, and the king-safety questions asked
// at every node: is a square attacked, did the move just made leave the
// mover's king attacked.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "core/types.h"

// The difference tables are indexed by target - origin + DIFF_OFFSET; two
// playing squares differ by -119..+119.
constexpr int DIFF_OFFSET = 120;
constexpr int DIFF_TABLE_SIZE = 240;
constexpr int MAX_DIRECTIONS = 8;
constexpr int MAX_RAY_LENGTH = 7;

// Per piece type: its steps in generation order (slots past the count hold
// 0), how many there are, and whether it slides along them. Known at
// compile time, so that the generators unroll their walks.
inline constexpr int8_t pieceDirections[PIECE_TYPES][MAX_DIRECTIONS] = {
    {0, 0, 0, 0, 0, 0, 0, 0},              // none
    {1, 17, 16, 15, -1, -17, -16, -15},    // king
    {1, 17, 16, 15, -1, -17, -16, -15},    // queen
    {1, 16, -1, -16, 0, 0, 0, 0},          // rook
    {17, 15, -17, -15, 0, 0, 0, 0},        // bishop
    {18, 33, 31, 14, -18, -33, -31, -14},  // knight
    {0, 0, 0, 0, 0, 0, 0, 0},              // pawn: moves by its own rules
};
inline constexpr uint8_t pieceDirCount[PIECE_TYPES] = {0, 8, 8, 4, 4, 8, 0};
inline constexpr uint8_t sliderFlag[PIECE_TYPES] = {0, 0, 1, 1, 1, 0, 0};

// Bit (1 << type) is set when that type attacks origin + d on an empty
// board; pawns have no bit.
extern uint8_t attackMask[DIFF_TABLE_SIZE];
// For a d that a slider can cover: the unit step of the line and the number
// of steps; 0 for every other d.
extern int8_t rayStep[DIFF_TABLE_SIZE];
extern uint8_t rayLength[DIFF_TABLE_SIZE];

constexpr uint8_t AttackBit(PieceType type) { return static_cast<uint8_t>(1u << type); }
inline uint8_t AttackMaskOf(int origin, int target) {
  return attackMask[target - origin + DIFF_OFFSET];
}

// Returned by KingSquareOf for a side whose set-up gave it no king.
constexpr int NO_KING_SQUARE = -1;

// The square of side's king, or NO_KING_SQUARE when the entry kingIter
// names holds no king of that side (an empty list, or a FEN without a king
// of that colour, where the entry is merely the most valuable piece). A side
// without a king is never in check and cannot leave its king attacked.
inline int KingSquareOf(Position& pos, int side) {
  const KingIter& king = pos.kingIter[side];
  if (king.index == 0 || king.index > PieceList::MAX_PIECES) return NO_KING_SQUARE;
  int sq = pos.pieceLists[side].square[king.index];
  if (!OnBoard(sq) || pos.board[sq] != MakePiece(KING, side)) return NO_KING_SQUARE;
  return sq;
}

// Whether any piece of side attacks square. An off-board square is
// attacked by nobody.
bool Attacked(Position& pos, int square, int side);
// Whether the side to move's king is attacked (false for a kingless side,
// whose NO_KING_SQUARE is off the board).
inline bool SideToMoveInCheck(Position& pos) {
  return Attacked(pos, KingSquareOf(pos, pos.wtm), 1 - pos.wtm);
}

// Fills the three difference tables; harmless to call again.
void InitAttackTables();
// True when every square strictly between from and to on their common
// line is empty; true at once for neighbours and for squares on no line.
bool PathClear(const Position& pos, Square from, Square to);
// Kinds of line through a vacated square: the code, colour bit clear, of the
// slider other than the queen that moves along it.
constexpr int LINE_ORTHOGONAL = MakePiece(ROOK, BLACK);
constexpr int LINE_DIAGONAL = MakePiece(BISHOP, BLACK);

// The kind of line origin and the king share: LINE_ORTHOGONAL,
// LINE_DIAGONAL, or 0 when they share none.
inline int LineKindOf(int origin, int kingSquare) {
  const uint8_t lines = AttackMaskOf(origin, kingSquare);
  return (lines & AttackBit(ROOK))     ? LINE_ORTHOGONAL
         : (lines & AttackBit(BISHOP)) ? LINE_DIAGONAL
                                       : 0;
}

// Walks from the king away from the vacated square origin: false when the
// first piece met is a queen of attacker or its slider of lineKind.
bool LineSafeFrom(Position& pos, int origin, int kingSquare, int lineKind, int attacker);
// The same with the side to move as the attacker, as after the mover's move.
inline bool LineSafe(Position& pos, int origin, int kingSquare, int lineKind) {
  return LineSafeFrom(pos, origin, kingSquare, lineKind, pos.wtm);
}

// The steps from a square to the squares a pawn of each colour attacks it
// from: a white pawn attacks from below, a black one from above.
constexpr int PAWN_ATTACK_FROM[2][2] = {
    {15, 17},    // black
    {-17, -15},  // white
};
// For the side to move in check, its king on kingSquare: the squares a
// move of any piece but a king must reach to end the check, the checker's
// square and, for a slider, the squares between it and the king; none in a
// double check, every square when no checker is found. A move landing
// elsewhere leaves the checker attacking the king, so it is known illegal
// before it is made. The checkers are those Attacked would find.
Bitboard CheckEndingTargets(Position& pos, int kingSquare, int attacker);

// Whether the side to move, in check with targets from CheckEndingTargets,
// may end the check by move: a king move or en passant may, whatever the
// targets.
inline bool MayEndCheck(Position& pos, Move move, Bitboard targets, int side) {
  return (targets & SquareBit(MoveTo(move))) || (MoveFlags(move) & MOVE_EN_PASSANT) ||
         TypeOf(pos.board[pos.pieceLists[side].square[MoveIndex(move)]]) == KING;
}

// After MakeMove(move): true when the mover's king is not attacked.
// fullTest forces the full attack test (the mover was in check).
bool MoveIsLegal(Position& pos, Move move, bool fullTest);

// Before a pseudo-legal move: whether it leaves the mover's king safe, by
// making it, testing it and taking it back. inCheck: the side to move is
// in check now.
bool MoveLeavesKingSafe(Position& pos, Move move, bool inCheck);

// MoveIsLegal's answer with the mover's king square looked up once for the
// node, before the move (KingSquareOf(mover) then). A move of any piece
// but a king leaves the king's entry, its square and the king on it as
// they were, so only a line from the vacated square to the king can have
// opened. King moves, en passant, a mover in check and a side without a
// king are left to MoveIsLegal.
inline bool MoveIsLegalFor(Position& pos, Move move, bool fullTest, int kingBefore) {
  if (kingBefore == NO_KING_SQUARE || fullTest || TypeOf(pos.board[MoveTo(move)]) == KING ||
      (MoveFlags(move) & MOVE_EN_PASSANT))
    return MoveIsLegal(pos, move, fullTest);
  const int origin = pos.stateStack[pos.ply].from;
  const int kind = LineKindOf(origin, kingBefore);
  return kind == 0 || LineSafe(pos, origin, kingBefore, kind);
}
