#include "movegen/see.h"

#include "core/position.h"
#include "movegen/attacks.h"

namespace {

// An exchange that has already cost the capturing side more than this is
// not worth following further for the side that started it.
constexpr int16_t SEE_PRUNE_LOSS = -2;

int16_t Diff(int a, int b) { return static_cast<int16_t>(a - b); }

// The list entry of a move's piece, or 0 for an index that names nothing
// on the board (0 is the sentinel; an entry's square can be stale).
int ListedSquare(const PieceList& list, int index) {
  if (index <= 0 || index > PieceList::MAX_PIECES) return -1;
  const int sq = list.square[index];
  return OnBoard(sq) ? sq : -1;
}

// Taking a capturer out of the exchange: off the board, its occupancy set
// and its list, its own links kept so that putting it back relinks it in
// place. Nothing in an exchange reads the occupancy sets, but they follow
// the board wherever it changes.
void Lift(Position& pos, PieceList& list, int index, int sq) {
  pos.occupancy[ColourOf(pos.board[sq])] ^= SquareBit(sq);
  pos.board[sq] = EMPTY;
  list.Unlink(index);
  list.count--;
}

void Drop(Position& pos, PieceList& list, int index, int sq, PieceCode code) {
  list.Relink(index);
  list.count++;
  pos.board[sq] = code;
  pos.occupancy[ColourOf(code)] ^= SquareBit(sq);
}

}  // namespace

int LeastValuableAttacker(Position& pos, int square) {
  const int side = 1 - pos.wtm;
  const PieceList& list = pos.pieceLists[side];
  const PieceCode pawn = MakePiece(PAWN, side);
  for (int step : PAWN_ATTACK_FROM[side]) {
    const int s = square + step;
    if (s < 0 || !OnBoard(s) || pos.board[s] != pawn) continue;
    // A pawn beyond the list's capacity (entry 0) is not one of the side's
    // pieces. Lifting and dropping in an exchange leaves the entries of the
    // squares as they are, so a pawn on the board has its own.
    if (const int i = pos.squareEntry[s]) return i;
  }
  // Pawns come first in the list, so the pieces are walked from the king
  // back to the first pawn, noting those that reach the square on an empty
  // board; the first of them in list order with a clear path is the one.
  int reaching[PieceList::MAX_PIECES];
  int n = 0;
  for (int i = list.Last(); i != 0; i = list.prev[i]) {
    const int s = list.square[i];
    const PieceType type = TypeOf(pos.board[s]);
    if (type == PAWN) break;
    if (AttackMaskOf(s, square) & AttackBit(type)) reaching[n++] = i;
  }
  while (n > 0) {
    const int i = reaching[--n];
    const int s = list.square[i];
    if (!sliderFlag[TypeOf(pos.board[s])] ||
        PathClear(pos, static_cast<Square>(square), static_cast<Square>(s)))
      return i;
  }
  return 0;
}

int16_t SeeExchange(Position& pos, int square, int16_t onSquare, int16_t gained, int origin) {
  const int a = LeastValuableAttacker(pos, square);
  if (a == 0) return static_cast<int16_t>(-gained);
  // Whoever may take a king has won, whatever was spent on the way.
  if (onSquare == SEE_KING_VALUE) return static_cast<int16_t>(-SEE_KING_VALUE);
  const int16_t t = Diff(onSquare, gained);
  if (pos.wtm != origin && t < SEE_PRUNE_LOSS) return t;

  const int capturer = 1 - pos.wtm;
  PieceList& list = pos.pieceLists[capturer];
  const int from = list.square[a];
  const PieceCode code = pos.board[from];
  Lift(pos, list, a, from);
  pos.wtm = 1 - pos.wtm;
  const int16_t l = SeeExchange(pos, square, pieceValue[TypeOf(code)], t, origin);
  pos.wtm = 1 - pos.wtm;
  Drop(pos, list, a, from, code);
  // The other side recaptures only when that serves it better.
  return t <= -l ? t : static_cast<int16_t>(-l);
}

int16_t SeeMove(Position& pos, Move move) {
  PieceList& list = pos.pieceLists[pos.wtm];
  const int index = MoveIndex(move);
  const Square to = MoveTo(move);
  if (!OnBoard(to)) return 0;
  int from = ListedSquare(list, index);
  if (from >= 0 && (pos.board[from] == EMPTY || ColourOf(pos.board[from]) != pos.wtm)) from = -1;
  const PieceCode mover = from >= 0 ? pos.board[from] : EMPTY;
  const int16_t m = pieceValue[TypeOf(mover)];
  const int16_t v = (MoveFlags(move) & MOVE_CAPTURE) ? pieceValue[TypeOf(pos.board[to])] : 0;

  if (from >= 0) Lift(pos, list, index, from);
  const int16_t r = SeeExchange(pos, to, m, v, pos.wtm == WHITE ? 1 : 0);
  if (from >= 0) Drop(pos, list, index, from, mover);
  return static_cast<int16_t>(-r);
}
