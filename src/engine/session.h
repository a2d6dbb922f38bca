// The game session: the game being played (its set-up, its moves and its
// totals), the search thread that thinks about it, and what becomes of a
// search's result. The protocol handlers reach the engine through it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "core/types.h"
#include "search/clock.h"

class Engine;

struct Position;
struct Worker;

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
  // Set once the running search's last lines are written: a ping waits
  // for them.
  std::atomic<bool> resultWritten{false};
  // Held while a stop is asked for, and while the search thread decides
  // whether to go on pondering: a stop is never lost between the two.
  std::mutex control;
};

extern GameSession session;

inline std::thread& searchThread = session.searchThread;
inline std::string& searchRootFen = session.searchRootFen;
inline bool& searchLimited = session.searchLimited;
inline int& resignCount = session.resignCount;
inline uint64_t& totalNodes = session.totalNodes;
inline double& totalTime = session.totalTime;
inline std::atomic<bool>& quit = session.quit;
inline std::atomic<bool>& forceMode = session.forceMode;

// The tables every part of the engine reads, built once before anything
// else runs: attacks, keys, king distances.
void InitEngineTables();

// Resets the engine to the initial position and clears the game statistics.
// Leaves the clock, the limits, force mode, the table and the protocol as
// they are.
void NewGame(Worker& w, Position& pos);
// The "new" of both protocols: a running search ends without a move, force
// mode and pondering end, the totals of the game that ends are printed
// (outside UCI), and the game starts again from the initial position.
void StartNewGame(Worker& w, Position& pos);
// Sets the position from a FEN text and prints its key line; the engine's
// own clock starts again from the base time. On a rejected text prints
// nothing, returns false and leaves the game as it was.
bool SetupPosition(Position& pos, const char* text);
// Plays a legal move of the position as a game move: kept for take-backs,
// then the position is ply 0 again (the records and keys of the last game
// positions move down one slot), the evaluation sums are recomputed and
// cross-checked, and the move is counted.
void PlayGameMove(Position& pos, Move move);

// On the main thread: joins a finished search thread, marks the search as
// running (busy set, stop and silentStop clear) and starts the search
// thread. Marking it here means a stop that arrives at once still reaches
// this search.
void StartSearchThread(Engine& engine, bool keepTable = false);
// The search thread's body: the search (MainSearch), then its result: the
// resignation, the move played into the game outside UCI, the position
// handed back (busy clear) and only then the lines a GUI answers. Callers
// set busy and clear stop/silentStop first (StartSearchThread does); a test
// may run it on its own thread.
void SearchThreadMain(Worker& w, Position& pos);
// Move now: the search ends at its next check and reports its move; joins
// its thread. Nothing without a search.
void StopSearch();
// Ends the running search without a move and joins its thread.
void WaitSearchThread();
// Called once the engine's move has been read and (outside UCI) played
// into the game, before the result lines are written: clears infinite,
// ponderOn and then busy, so the GUI's immediate answer is accepted and
// starts a search of its own kind. After this call the search thread
// touches neither the position nor the search tables. A second call in the
// same search does nothing.
void ReleasePosition();

// xboard analysis: starts it (ending a search first), starts it again on
// the position as it now stands (after a move, a take-back, a new game or
// a set-up; nothing outside analysis), and ends it without a move.
void StartAnalysis(Engine& engine);
void RestartAnalysis(Engine& engine);
void EndAnalysis();

// A ponder search ends without a move (the GUI's move, easy, the end of
// the input); nothing without one.
void EndPondering();
// While the engine ponders, the GUI's report of the engine's clock goes to
// the clock the engine's next search runs on; false when not pondering.
bool SetOwnClock(double micros);

// Node and time totals of the game just ended (xboard and console).
void PrintGameTotals(Worker& w);
