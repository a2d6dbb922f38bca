#include "movegen/movegen.h"

#include "movegen/attacks.h"
#include "movegen/move_walk.h"
#include "movegen/rays.h"

namespace {

using move_walk::IsEnemy;
using move_walk::PAWN_GEOMETRY;
using move_walk::PawnGeometry;

struct CastleSquares {
  uint8_t kingSide;   // right of castling on the h-file side
  uint8_t queenSide;  // right of castling on the a-file side
  Square home;        // the king's square
};
constexpr CastleSquares CASTLE_SQUARES[2] = {
    {CASTLE_BK, CASTLE_BQ, SQ_E8},
    {CASTLE_WK, CASTLE_WQ, SQ_E1},
};

// By origin bit: a knight's and a king's targets; by colour, the two
// squares a pawn captures on.
constexpr SquareSets KNIGHT_TARGETS = Reach(pieceDirections[KNIGHT], pieceDirCount[KNIGHT], false);
constexpr SquareSets KING_TARGETS = Reach(pieceDirections[KING], pieceDirCount[KING], false);
constexpr int8_t PAWN_CAPTURE_STEPS[2][2] = {
    {PAWN_GEOMETRY[BLACK].captureFirst, PAWN_GEOMETRY[BLACK].captureSecond},
    {PAWN_GEOMETRY[WHITE].captureFirst, PAWN_GEOMETRY[WHITE].captureSecond}};
constexpr SquareSets PAWN_TARGETS[2] = {Reach(PAWN_CAPTURE_STEPS[BLACK], 2, false),
                                        Reach(PAWN_CAPTURE_STEPS[WHITE], 2, false)};

inline void Add(Move* list, int& count, int to, int index, unsigned flags) {
  list[count++] = MakeMoveWord(to, index, flags);
}

// One pawn's moves as the quiescence set has them: captures, en passant
// and queen promotions, in the walk's order; other promotions and plain
// pushes are left out.
struct PawnCaptureWords {
  Move* list;
  int& count;
  int index;

  void Quiet(int) {}
  void Capture(int to, PieceCode) { Add(list, count, to, index, MOVE_CAPTURE); }
  void Special(int to, PieceCode, unsigned flags) {
    const unsigned promo = flags & MOVE_PROMO_MASK;
    if (promo == 0 || promo == PROMO_QUEEN) Add(list, count, to, index, flags);
  }
};

void AddPawnCaptures(Move* list, int& count, int index, int s, int side) {
  PawnCaptureWords words{list, count, index};
  move_walk::PawnMoves(words, s, side);
}

// A knight's or king's captures. Most of the time no enemy piece stands
// on any of its targets and the piece is done with one test; otherwise its
// steps are taken in generation order.
template <PieceType TYPE>
void AddStepCaptures(Move* list, int& count, int index, int s, Bitboard enemy) {
  const SquareSets& reach = TYPE == KNIGHT ? KNIGHT_TARGETS : KING_TARGETS;
  const Bitboard targets = reach[BitIndex(s)] & enemy;
  if (targets == 0) return;
  for (int k = 0; k < pieceDirCount[TYPE]; k++) {
    const int t = s + pieceDirections[TYPE][k];
    if (OnBoard(t) && (targets & SquareBit(t))) Add(list, count, t, index, MOVE_CAPTURE);
  }
}

// A queen's, rook's or bishop's captures. The first piece on each ray is
// found among the occupied squares, on all rays at once; most of the time
// none of them is an enemy and the piece is done. Otherwise each ray holds
// at most one of the captures, taken ray by ray in generation order.
template <PieceType TYPE>
void AddSliderCaptures(Move* list, int& count, int index, int s, Bitboard occupied,
                       Bitboard enemy) {
  const int from = BitIndex(s);
  Bitboard firstMet = 0;
  for (int k = 0; k < pieceDirCount[TYPE]; k++) {
    const int step = pieceDirections[TYPE][k];
    firstMet |= NearestOnRay(RAYS[RayOfStep(step)][from] & occupied, step);
  }
  const Bitboard targets = firstMet & enemy;
  if (targets == 0) return;
  for (int k = 0; k < pieceDirCount[TYPE]; k++) {
    const Bitboard target = targets & RAYS[RayOfStep(pieceDirections[TYPE][k])][from];
    if (target) Add(list, count, LowestSquare(target), index, MOVE_CAPTURE);
  }
}

// The captures (en passant included) and queen promotions of the side to
// move, piece by piece in list order. Pawns come first in the list and take
// a loop of their own: most have nothing to take, no enemy piece on either
// capture square, and are passed at once, unless they stand where they may
// also promote or take en passant.
int AddCaptures(Move* list) {
  int count = 0;
  const int side = wtm;
  const PieceList& pieces = pieceLists[side];
  const Bitboard enemy = occupancy[1 - side];
  const Bitboard occupied = occupancy[side] | enemy;
  const PawnGeometry& g = PAWN_GEOMETRY[side];
  const Bitboard pawnsToTry = RankSquares(g.promotionRank) |
                              (stateStack[ply].epFile != 0 ? RankSquares(g.enPassantRank) : 0);
  const SquareSets& pawnTargets = PAWN_TARGETS[side];
  int i = pieces.First();
  for (; i != 0; i = pieces.next[i]) {
    const int s = pieces.square[i];
    if (!IsPawn(board[s])) break;
    if ((pawnTargets[BitIndex(s)] & enemy) == 0 && (SquareBit(s) & pawnsToTry) == 0) continue;
    AddPawnCaptures(list, count, i, s, side);
  }
  for (; i != 0; i = pieces.next[i]) {
    const int s = pieces.square[i];
    switch (TypeOf(board[s])) {
      case PAWN: AddPawnCaptures(list, count, i, s, side); break;
      case KNIGHT: AddStepCaptures<KNIGHT>(list, count, i, s, enemy); break;
      case BISHOP: AddSliderCaptures<BISHOP>(list, count, i, s, occupied, enemy); break;
      case ROOK: AddSliderCaptures<ROOK>(list, count, i, s, occupied, enemy); break;
      case QUEEN: AddSliderCaptures<QUEEN>(list, count, i, s, occupied, enemy); break;
      case KING: AddStepCaptures<KING>(list, count, i, s, enemy); break;
      default: break;
    }
  }
  return count;
}

// The plain move words, in the walk's order.
struct MoveWords {
  Move* list;
  int count;
  int index;

  void Piece(int i, int, PieceType) { index = i; }
  void Quiet(int to) { Add(list, count, to, index, 0); }
  void Capture(int to, PieceCode) { Add(list, count, to, index, MOVE_CAPTURE); }
  void Special(int to, PieceCode, unsigned flags) { Add(list, count, to, index, flags); }
};

}  // namespace

void GenerateCastlesFor(int side, Move* list, int& count) {
  const CastleSquares& c = CASTLE_SQUARES[side];
  const uint8_t rights = stateStack[ply].castling & (c.kingSide | c.queenSide);
  if (rights == 0) return;
  // The rights stand for king and rook at home. The king moved is the one
  // kingIter names, so it must be the one at home (a FEN may hold two).
  const int king = kingIter[side].index;
  const Square home = c.home;
  if (king == 0 || pieceLists[side].square[king] != home || board[home] != MakePiece(KING, side))
    return;
  const int enemy = 1 - side;
  int homeAttacked = -1;  // tested at most once, and only when needed
  auto homeSafe = [&] {
    if (homeAttacked < 0) homeAttacked = Attacked(home, enemy) ? 1 : 0;
    return homeAttacked == 0;
  };
  if ((rights & c.kingSide) && board[home + 1] == EMPTY && board[home + 2] == EMPTY && homeSafe() &&
      !Attacked(home + 1, enemy) && !Attacked(home + 2, enemy))
    Add(list, count, home + 2, king, MOVE_CASTLE_K);
  // The square next to the rook may be attacked: the king does not cross it.
  if ((rights & c.queenSide) && board[home - 1] == EMPTY && board[home - 2] == EMPTY &&
      board[home - 3] == EMPTY && homeSafe() && !Attacked(home - 1, enemy) &&
      !Attacked(home - 2, enemy))
    Add(list, count, home - 2, king, MOVE_CASTLE_Q);
}

void GenerateCastles(Move* list, int& count) { GenerateCastlesFor(wtm, list, count); }

int GenerateMoves(MoveList& list) {
  int count = 0;
  GenerateCastles(list, count);
  return move_walk::PieceMoves(MoveWords{list, count, 0}).count;
}

int GenerateCaptures(MoveList& list) { return AddCaptures(list); }
