#include "movegen/attacks.h"

#include "core/make_move.h"
#include "movegen/rays.h"

uint8_t attackMask[DIFF_TABLE_SIZE];
int8_t rayStep[DIFF_TABLE_SIZE];
uint8_t rayLength[DIFF_TABLE_SIZE];

void InitAttackTables() {
  for (PieceType type = KING; type <= KNIGHT; type++) {
    uint8_t bit = AttackBit(type);
    for (int k = 0; k < pieceDirCount[type]; k++) {
      int step = pieceDirections[type][k];
      if (!sliderFlag[type]) {
        attackMask[step + DIFF_OFFSET] |= bit;
        continue;
      }
      for (int n = 1; n <= MAX_RAY_LENGTH; n++) {
        int d = n * step;
        if (d < -DIFF_OFFSET || d >= DIFF_TABLE_SIZE - DIFF_OFFSET) continue;
        attackMask[d + DIFF_OFFSET] |= bit;
        rayStep[d + DIFF_OFFSET] = static_cast<int8_t>(step);
        rayLength[d + DIFF_OFFSET] = static_cast<uint8_t>(n);
      }
    }
  }
}

bool PathClear(const Position& pos, Square from, Square to) {
  int d = to - from + DIFF_OFFSET;
  int step = rayStep[d];
  int sq = from + step;
  for (int n = rayLength[d] - 1; n > 0; n--, sq += step)
    if (pos.board[sq] != EMPTY) return false;
  return true;
}

bool Attacked(Position& pos, int square, int side) {
  if (!OnBoard(square)) return false;
  // Pawns straight from the board: the walk below stops at the first pawn.
  // Black's tests may read the cells past the eighth rank, which stay empty.
  if (side == WHITE) {
    const PieceCode pawn = MakePiece(PAWN, WHITE);
    if (square > 14 && pos.board[square - 15] == pawn) return true;
    if (square > 16 && pos.board[square - 17] == pawn) return true;
  } else {
    const PieceCode pawn = MakePiece(PAWN, BLACK);
    if (pos.board[square + 15] == pawn || pos.board[square + 17] == pawn) return true;
  }
  // The other pieces, king first: pawns come first in the list, so the walk
  // from the last entry meets all the pieces before any pawn.
  const PieceList& list = pos.pieceLists[side];
  for (int i = list.Last(); i != 0; i = list.prev[i]) {
    int s = list.square[i];
    PieceType type = TypeOf(pos.board[s]);
    if (type == PAWN) return false;
    if (!(AttackMaskOf(s, square) & AttackBit(type))) continue;
    if (!sliderFlag[type]) return true;
    int d = s - square + DIFF_OFFSET;
    int step = rayStep[d];
    int sq = square + step;
    int between = rayLength[d] - 1;
    while (between > 0 && pos.board[sq] == EMPTY) {
      sq += step;
      between--;
    }
    if (between == 0) return true;
  }
  return false;
}

Bitboard CheckEndingTargets(Position& pos, int kingSquare, int attacker) {
  Bitboard targets = 0;
  int checkers = 0;
  // Pawns straight from the board, as Attacked reads them; the cells past
  // the eighth rank stay empty, and none lies below a1.
  const PieceCode pawn = MakePiece(PAWN, attacker);
  for (int step : PAWN_ATTACK_FROM[attacker]) {
    const int sq = kingSquare + step;
    if (sq >= 0 && pos.board[sq] == pawn) {
      targets |= SquareBit(sq);
      checkers++;
    }
  }
  // The other pieces in Attacked's order, up to the first pawn of the list.
  const PieceList& list = pos.pieceLists[attacker];
  for (int i = list.Last(); i != 0; i = list.prev[i]) {
    const int s = list.square[i];
    const PieceType type = TypeOf(pos.board[s]);
    if (type == PAWN) break;
    if (!(AttackMaskOf(s, kingSquare) & AttackBit(type))) continue;
    if (!sliderFlag[type]) {
      targets |= SquareBit(s);
    } else {
      if (!PathClear(pos, static_cast<Square>(s), static_cast<Square>(kingSquare))) continue;
      // The ray from the king up to the checker, the checker's square
      // included.
      const int ray = RayOfStep(rayStep[s - kingSquare + DIFF_OFFSET]);
      targets |= RAYS[ray][BitIndex(kingSquare)] & ~RAYS[ray][BitIndex(s)];
    }
    checkers++;
  }
  if (checkers == 0) return ALL_SQUARES;
  return checkers == 1 ? targets : 0;
}

bool LineSafeFrom(Position& pos, int origin, int kingSquare, int lineKind, int attacker) {
  // The first piece on the ray from the king through origin, from the
  // occupied squares.
  const int outwards = -rayStep[kingSquare - origin + DIFF_OFFSET];
  const Bitboard met = RAYS[RayOfStep(outwards)][BitIndex(kingSquare)] &
                       (pos.occupancy[BLACK] | pos.occupancy[WHITE]);
  if (met == 0) return true;
  const PieceCode code = pos.board[outwards > 0 ? LowestSquare(met) : HighestSquare(met)];
  return code != MakePiece(QUEEN, attacker) && code != lineKind + attacker;
}

bool MoveIsLegal(Position& pos, Move move, bool fullTest) {
  const int mover = 1 - pos.wtm;
  int kingSquare = KingSquareOf(pos, mover);
  if (kingSquare == NO_KING_SQUARE) return true;
  if (fullTest || TypeOf(pos.board[MoveTo(move)]) == KING || (MoveFlags(move) & MOVE_EN_PASSANT))
    return !Attacked(pos, kingSquare, pos.wtm);
  // Only a line through the vacated square can have opened onto the king.
  int origin = pos.stateStack[pos.ply].from;
  const int kind = LineKindOf(origin, kingSquare);
  return kind == 0 || LineSafe(pos, origin, kingSquare, kind);
}

bool MoveLeavesKingSafe(Position& pos, Move move, bool inCheck) {
  MakeMove(pos, move);
  const bool safe = MoveIsLegal(pos, move, inCheck);
  UnmakeMove(pos, move);
  return safe;
}
