#include "movegen/perft.h"

#include "core/make_move.h"
#include "core/position.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"

void Perft(int depth, uint64_t& leaves) {
  if (ply > MAKE_MOVE_PLY_MAX) return;
  const bool inCheck = SideToMoveInCheck();
  MoveList list;
  const int count = GenerateMoves(list);
  for (int k = 0; k < count; k++) {
    const Move move = list[k];
    MakeMove(move);
    if (MoveIsLegal(move, inCheck)) {
      if (depth > 1)
        Perft(depth - 1, leaves);
      else if (depth == 1)
        leaves++;
    }
    UnmakeMove(move);
  }
}
