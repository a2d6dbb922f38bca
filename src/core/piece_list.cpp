// Piece-list links. Order matters to everyone who walks a list: pawns come
// first, the king last, so walks can stop early at either end.
#include "core/position.h"

void PieceList::Clear() {
  used = count = 0;
  next[0] = prev[0] = 0;
}

void PieceList::Append(Square sq) {
  if (used >= MAX_PIECES) return;  // a 33rd piece stays off the list
  int i = ++used;
  count++;
  square[i] = sq;
  int last = prev[0];
  prev[i] = static_cast<uint8_t>(last);
  next[i] = 0;
  next[last] = static_cast<uint8_t>(i);
  prev[0] = static_cast<uint8_t>(i);
}

void PieceList::PushFront(Square sq) {
  if (used >= MAX_PIECES) return;
  int i = ++used;
  count++;
  square[i] = sq;
  int first = next[0];
  next[i] = static_cast<uint8_t>(first);
  prev[i] = 0;
  prev[first] = static_cast<uint8_t>(i);
  next[0] = static_cast<uint8_t>(i);
}

void PieceList::MoveBefore(int i, int j) {
  if (i == j) return;  // already "before itself"; relinking would cut it out
  Unlink(i);
  int p = prev[j];
  next[p] = static_cast<uint8_t>(i);
  prev[i] = static_cast<uint8_t>(p);
  next[i] = static_cast<uint8_t>(j);
  prev[j] = static_cast<uint8_t>(i);
}

static int ValueAt(const PieceCode* board, Square sq) { return pieceValue[TypeOf(board[sq])]; }

// Stable bubble sort of the links: pieces of equal value keep the order in
// which they were appended, so equal boards always give equal lists.
void PieceList::SortByValue(const PieceCode* board) {
  if (count <= 1) return;
  bool swapped;
  do {
    swapped = false;
    if (First() == Last()) return;
    int a = First();
    while (a != Last()) {
      int b = next[a];
      if (ValueAt(board, square[a]) > ValueAt(board, square[b])) {
        MoveBefore(b, a);  // a moves one step on; compare it again
        swapped = true;
      } else {
        a = b;
      }
    }
  } while (swapped);
}
