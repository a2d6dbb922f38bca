// The game session: the game being played (its set-up, its moves and its
// totals), the search thread that thinks about it, and what becomes of a
// search's result, on the state the engine keeps of it (session_state.h).
#pragma once

#include "core/types.h"

class Engine;

struct Position;
struct Worker;

// The tables every part of the engine reads, built once before anything
// else runs: attacks, keys, king distances.
void InitEngineTables();

// Resets the engine to the initial position and clears the game statistics.
// Leaves the clock, the limits, force mode, the table and the protocol as
// they are.
void NewGame(Engine& engine, Worker& w, Position& pos);
// The "new" of both protocols: a running search ends without a move, force
// mode and pondering end, the totals of the game that ends are printed
// (outside UCI), and the game starts again from the initial position.
void StartNewGame(Engine& engine, Worker& w, Position& pos);
// Sets the position from a FEN text and prints its key line; the engine's
// own clock starts again from the base time. On a rejected text prints
// nothing, returns false and leaves the game as it was.
bool SetupPosition(Engine& engine, Position& pos, const char* text);
// Plays a legal move of the position as a game move: kept for take-backs,
// then the position is ply 0 again (the records and keys of the last game
// positions move down one slot), the evaluation sums are recomputed and
// cross-checked, and the move is counted.
void PlayGameMove(Engine& engine, Position& pos, Move move);

// On the main thread: joins a finished search thread, marks the search as
// running (busy set, stop and silentStop clear) and starts the search
// thread. Marking it here means a stop that arrives at once still reaches
// this search.
void StartSearchThread(Engine& engine);
// The search thread's body: the search (MainSearch), then its result: the
// resignation, the move played into the game outside UCI, the position
// handed back (busy clear) and only then the lines a GUI answers. Callers
// set busy and clear stop/silentStop first (StartSearchThread does); a test
// may run it on its own thread.
void SearchThreadMain(Engine& engine, Worker& w, Position& pos);
// Move now: the search ends at its next check and reports its move; joins
// its thread. Nothing without a search.
void StopSearch(Engine& engine);
// Ends the running search without a move and joins its thread.
void WaitSearchThread(Engine& engine);
// The same for a search thread of any kind, also one that has handed the
// game back and is still writing its last lines; nothing without one.
void EndSearchThread(Engine& engine);
// Whether the running search waits for the GUI to end it: an analysis, a
// ponder search, or one whose settings bound nothing (as go nodes 0 does).
bool SearchIsEndless(const Engine& engine);
// Called once the engine's move has been read and (outside UCI) played
// into the game, before the result lines are written: clears infinite,
// ponderOn and then busy, so the GUI's immediate answer is accepted and
// starts a search of its own kind. After this call the search thread
// touches neither the position nor the search tables. A second call in the
// same search does nothing.
void ReleasePosition(Engine& engine);

// xboard analysis: starts it (ending a search first), starts it again on
// the position as it now stands (after a move, a take-back, a new game or
// a set-up; nothing outside analysis), and ends it without a move.
void StartAnalysis(Engine& engine);
void RestartAnalysis(Engine& engine);
void EndAnalysis(Engine& engine);

// The GUI's move while the engine ponders: the one the ponder search
// expected is played into the game and that search becomes the engine's
// own; false (and nothing done) for any other move or without pondering.
bool PonderHit(Engine& engine, Move move);
// A ponder search ends without a move (the GUI's move, easy, the end of
// the input); nothing without one.
void EndPondering(Engine& engine);
// While the engine ponders, the GUI's report of the engine's clock goes to
// the clock the engine's next search runs on; false when not pondering.
bool SetOwnClock(Engine& engine, double micros);

// Node and time totals of the game just ended (xboard and console).
void PrintGameTotals(Engine& engine, Worker& w);
