#include "movegen/movegen.h"

#include "movegen/attacks.h"
#include "movegen/capture_walk.h"
#include "movegen/move_walk.h"

namespace {

struct CastleSquares {
  uint8_t kingSide;   // right of castling on the h-file side
  uint8_t queenSide;  // right of castling on the a-file side
  Square home;        // the king's square
};
constexpr CastleSquares CASTLE_SQUARES[2] = {
    {CASTLE_BK, CASTLE_BQ, SQ_E8},
    {CASTLE_WK, CASTLE_WQ, SQ_E1},
};

inline void Add(Move* list, int& count, int to, int index, unsigned flags) {
  list[count++] = MakeMoveWord(to, index, flags);
}

// The plain move words, in the walk's order: of the full walk, which tells
// each piece's square too, or of the quiescence walk.
struct MoveWords {
  Move* list;
  int count;
  int index;

  void Piece(int i, int, PieceType) { index = i; }
  void Piece(int i, PieceType) { index = i; }
  void Quiet(int to) { Add(list, count, to, index, 0); }
  void Capture(int to, PieceCode) { Add(list, count, to, index, MOVE_CAPTURE); }
  void Special(int to, PieceCode, unsigned flags) { Add(list, count, to, index, flags); }
};

// Whether every square from a to b on one rank, both included, is empty
// but for the castling king and rook themselves.
bool EmptyBut(const Position& pos, int a, int b, int king, int rook) {
  const int step = a < b ? 1 : -1;
  for (int sq = a;; sq += step) {
    if (pos.board[sq] != EMPTY && sq != king && sq != rook) return false;
    if (sq == b) return true;
  }
}

// Castling with the king and the rooks on any squares of the first rank.
// Every square the king or the rook passes over or lands on must be empty
// but for those two, and no square from the king's home to its destination
// attacked. The attack tests see the board as it stands, so one more case
// needs a look of its own: a rook on the b-file shields the king's
// destination c1 from a rook or queen on a1, which castling queen-side
// uncovers.
void GenerateChess960Castles(Position& pos, int side, uint8_t rights, int king, Move* list,
                             int& count) {
  const Square home = pos.castleSetup.kingHome[side];
  const int enemy = 1 - side;
  if (Attacked(pos, home, enemy)) return;
  for (const unsigned flags : {MOVE_CASTLE_K, MOVE_CASTLE_Q}) {
    const int right = CastleRightIndex(flags, side);
    if (!(rights & (1u << right))) continue;
    const CastleRookSquares rook = CastleRookOf(pos, flags, side);
    const Square to = CastleKingTo(flags, side);
    if (!EmptyBut(pos, home, to, home, rook.from) ||
        !EmptyBut(pos, rook.from, rook.to, home, rook.from))
      continue;
    bool safe = true;
    const int step = to > home ? 1 : -1;
    for (int sq = home; sq != to && safe;) {
      sq += step;
      safe = !Attacked(pos, sq, enemy);
    }
    if (!safe) continue;
    if (flags == MOVE_CASTLE_Q && FileOf(rook.from) == 1) {
      const PieceCode beyond = pos.board[rook.from - 1];
      if (beyond == MakePiece(ROOK, enemy) || beyond == MakePiece(QUEEN, enemy)) continue;
    }
    Add(list, count, to, king, flags);
  }
}

}  // namespace

void GenerateCastlesFor(Position& pos, int side, Move* list, int& count) {
  const CastleSquares& c = CASTLE_SQUARES[side];
  const uint8_t rights = pos.stateStack[pos.ply].castling & (c.kingSide | c.queenSide);
  if (rights == 0) return;
  // The rights stand for king and rook at home. The king moved is the one
  // kingIter names, so it must be the one at home (a FEN may hold two).
  const int king = pos.kingIter[side].index;
  if (pos.castleSetup.chess960) {
    const Square home = pos.castleSetup.kingHome[side];
    if (king != 0 && pos.pieceLists[side].square[king] == home &&
        pos.board[home] == MakePiece(KING, side))
      GenerateChess960Castles(pos, side, rights, king, list, count);
    return;
  }
  const Square home = c.home;
  if (king == 0 || pos.pieceLists[side].square[king] != home ||
      pos.board[home] != MakePiece(KING, side))
    return;
  const int enemy = 1 - side;
  int homeAttacked = -1;  // tested at most once, and only when needed
  auto homeSafe = [&] {
    if (homeAttacked < 0) homeAttacked = Attacked(pos, home, enemy) ? 1 : 0;
    return homeAttacked == 0;
  };
  if ((rights & c.kingSide) && pos.board[home + 1] == EMPTY && pos.board[home + 2] == EMPTY &&
      homeSafe() && !Attacked(pos, home + 1, enemy) && !Attacked(pos, home + 2, enemy))
    Add(list, count, home + 2, king, MOVE_CASTLE_K);
  // The square next to the rook may be attacked: the king does not cross it.
  if ((rights & c.queenSide) && pos.board[home - 1] == EMPTY && pos.board[home - 2] == EMPTY &&
      pos.board[home - 3] == EMPTY && homeSafe() && !Attacked(pos, home - 1, enemy) &&
      !Attacked(pos, home - 2, enemy))
    Add(list, count, home - 2, king, MOVE_CASTLE_Q);
}

void GenerateCastles(Position& pos, Move* list, int& count) {
  GenerateCastlesFor(pos, pos.wtm, list, count);
}

int GenerateMoves(Position& pos, MoveList& list) {
  int count = 0;
  GenerateCastles(pos, list, count);
  return move_walk::PieceMoves(pos, MoveWords{list, count, 0}).count;
}

int GenerateCaptures(Position& pos, MoveList& list) {
  return capture_walk::PieceCaptures(pos, MoveWords{list, 0, 0}).count;
}
