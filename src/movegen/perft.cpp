#include "movegen/perft.h"

#include <sstream>

#include "control/clock.h"
#include "control/console.h"
#include "core/make_move.h"
#include "core/position.h"
#include "eval/psq.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "protocol/numbers.h"

namespace {

// MakeMove pushes the record of ply + 1, so it needs ply below the last.
constexpr int MAKE_MOVE_PLY_MAX = STATE_PLY_MAX - 1;

std::string Figure(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

void Perft(int depth) {
  if (ply > MAKE_MOVE_PLY_MAX) return;
  const int king = KingSquareOf(wtm);
  const bool inCheck = king != NO_KING_SQUARE && Attacked(king, 1 - wtm);
  stateStack[ply].savedValOpn = valOpn;
  stateStack[ply].savedValEnd = valEnd;
  MoveList list;
  const int count = GenerateMoves(list, GEN_PLAIN, nullptr);
  for (int k = 0; k < count; k++) {
    const Move move = list[k];
    MakeMove(move);
    if (MoveIsLegal(move, inCheck)) {
      if (depth > 1)
        Perft(depth - 1);
      else if (depth == 1)
        nodes++;
    }
    UnmakeMove(move);
  }
}

void CmdPerft(const std::string& rest) {
  if (busy) return;
  Timer timer;
  timer.Start();
  const double t0 = timer.ElapsedMicros();
  nodes = 0;
  int depth = ReadInt(rest);
  // Each level makes one move: a deeper count would run off the state
  // stack (and could never finish), so it is refused and counts nothing.
  if (depth > MAKE_MOVE_PLY_MAX + 1 - ply) depth = 0;
  maxSearchDepth = depth;
  Perft(depth);
  maxSearchDepth = DEFAULT_MAX_DEPTH;
  const double t = timer.ElapsedMicros() - t0;
  const double mnps = static_cast<double>(nodes) / (t + 1.0);
  WriteLine("");
  WriteLine("nodes = " + std::to_string(nodes));
  WriteLine("dt = " + Figure(t / 1000000.0));
  WriteLine("Mnps = " + Figure(mnps));
  WriteLine("");
}
