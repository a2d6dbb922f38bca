// What the engine keeps of the game being played across its searches: the
// game's totals, the modes the GUI set (force, pondering, Chess960) and the
// random source of a limited strength. The engine
// owns one; only the thread that dispatches commands reads and writes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <random>

struct GameSession {
  GameSession() { SeedStrengthRandom(); }
  // Consecutive searches that found the engine lost; drives resignation.
  int resignCount = 0;
  // The game's totals over its searches, printed by `new`.
  uint64_t totalNodes = 0;
  double totalTime = 0.0;  // microseconds
  // The program is to end (quit, or the end of the input); read by the
  // command loop between lines.
  std::atomic<bool> quit{false};
  // Force mode: play the GUI's moves, never reply.
  bool forceMode = false;
  // xboard's hard and easy: whether the engine thinks on the opponent's
  // time, after its own move, on the reply its line expects.
  bool ponderEnabled = false;
  // A limited strength draws its moves from this, seeded anew for every
  // game, so that a new game does not repeat the last one.
  std::mt19937_64 strengthRandom;
  void SeedStrengthRandom();
  // The games set up from here on are Chess960 (UCI_Chess960, xboard's
  // variant fischerandom): their castling set-up and how castling is
  // written.
  bool chess960 = false;
};
