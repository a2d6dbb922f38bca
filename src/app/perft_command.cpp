// The console's perft command: counts, times and prints the figures.
#include "app/perft_command.h"

#include <sstream>

#include "base/console.h"
#include "base/timer.h"
#include "core/position.h"
#include "engine/engine.h"
#include "movegen/perft.h"
#include "protocol/numbers.h"
#include "search/clock.h"

namespace {

std::string Figure(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

void CmdPerft(Engine& engine, const std::string& rest) {
  Position& pos = engine.game;
  Timer timer;
  timer.Start();
  const double t0 = timer.ElapsedMicros();
  uint64_t leaves = 0;
  int depth = ReadInt(rest);
  // Each level makes one move: a deeper count would run off the state
  // stack (and could never finish), so it is refused and counts nothing.
  if (depth > MAKE_MOVE_PLY_MAX + 1 - pos.ply) depth = 0;
  engine.limits.maxSearchDepth = depth;
  Perft(pos, depth, leaves);
  engine.limits.maxSearchDepth = DEFAULT_MAX_DEPTH;
  const double t = timer.ElapsedMicros() - t0;
  const double mnps = static_cast<double>(leaves) / (t + 1.0);
  engine.out.WriteLine("");
  engine.out.WriteLine("nodes = " + std::to_string(leaves));
  engine.out.WriteLine("dt = " + Figure(t / 1000000.0));
  engine.out.WriteLine("Mnps = " + Figure(mnps));
  engine.out.WriteLine("");
}
