// What the engine keeps of the game being played across its searches: the
// search thread, the game's totals, the modes the GUI set (force, analysis,
// pondering) and the lock that keeps a stop from being lost. The engine
// owns one; the session's functions (session.h) work on it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "core/types.h"
#include "search/clock.h"

struct GameSession {
  // Holds the last search's thread; joined before it is given a new one.
  std::thread searchThread;
  // The position the running search started from, as FEN: what `fen` shows
  // while the search thread owns (and keeps changing) the board.
  std::string searchRootFen;
  // Whether the running search ends by itself (SearchHasLimit when it was
  // started); main thread only.
  bool searchLimited = true;
  // Set once the search thread has handed the position back.
  bool positionReleased = false;
  // Consecutive searches that found the engine lost; drives resignation.
  int resignCount = 0;
  // The game's totals over its searches, printed by `new`.
  uint64_t totalNodes = 0;
  double totalTime = 0.0;  // microseconds
  // The program is to end (quit, or the end of the input).
  std::atomic<bool> quit{false};
  // Force mode: play the GUI's moves, never reply.
  std::atomic<bool> forceMode{false};
  // xboard's analysis mode: an endless search of the game's position,
  // started again whenever the position changes, that never plays a move.
  std::atomic<bool> analyzing{false};
  // The clock as it was before the analysis, which runs on none.
  ClockSettings clockBeforeAnalysis{};
  // xboard's hard and easy: whether the engine thinks on the opponent's
  // time, after its own move, on the reply its line expects (ponderMove).
  // A ponder search prints nothing and ends without a move; the reply it
  // expected starts the engine's own search on the table it left.
  std::atomic<bool> ponderEnabled{false};
  std::atomic<bool> pondering{false};
  std::atomic<Move> ponderMove{MOVE_NONE};
  // The clock as the ponder search found it: the engine's own, which the
  // GUI's time commands keep up to date meanwhile.
  ClockSettings clockBeforePonder{};
  // Set by a ponder hit: when the GUI's move came (on the search's timer),
  // so that only the time after it counts as the engine's own.
  bool ponderHit = false;
  double ponderHitAt = 0;
  // Set once the running search's last lines are written: a ping waits
  // for them.
  std::atomic<bool> resultWritten{false};
  // Held while a stop is asked for, and while the search thread decides
  // whether to go on pondering: a stop is never lost between the two.
  std::mutex control;
};
