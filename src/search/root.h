// Root search and iterative deepening in the search thread, and the root
// move list the coordinate-move input also uses to list the legal moves.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/types.h"
#include "movegen/movegen.h"

// The deepest iteration there is.
constexpr unsigned MAX_ITERATION = 100;
// The first iteration searched, whatever the depth limit.
constexpr unsigned FIRST_ITERATION = 2;

// The legal moves of the root position in search order: the best so far at
// index 0. rootCount = 0 means the list has not been built for this search.
extern Move rootMoves[MAX_MOVES];
extern unsigned rootCount;
// The root move being searched in the current iteration.
extern unsigned rootIndex;
// Depth of the current iteration.
extern unsigned iterDepth;

// Consecutive searches that found the engine lost; drives resignation.
extern int resignCount;
// Holds the last search's thread; joined before it is given a new one.
extern std::thread searchThread;
// The position the running search started from, as FEN: what `fen` shows
// while the search thread owns (and keeps changing) the board.
extern std::string searchRootFen;
// Whether the running search ends by itself (SearchHasLimit when it was
// started); main thread only.
extern bool searchLimited;
// The GUI has sent stop or ponderhit for the running search: an analysis
// or ponder search that has run out may now report its move.
extern std::atomic<bool> guiReleased;
// Set once the running search has started its timer and made its
// allotment; cleared when the next search is started.
extern std::atomic<bool> searchTimed;

// The root moves the next search is restricted to (UCI go searchmoves);
// empty: every legal move. StartSearchThread hands them to that search and
// empties this list, so no other search is restricted.
extern std::vector<Move> nextSearchMoves;

// On the main thread: joins a finished search thread, marks the search as
// running (busy set, stop and silentStop clear) and starts MainSearch in a
// new thread. Marking it here means a stop that arrives at once still
// reaches this search.
void StartSearchThread();
// The search thread's body: prepare, deepen, resign if lost, report the
// move. Callers set busy and clear stop/silentStop first (StartSearchThread
// does); a test may run it on its own thread.
void MainSearch();
// Everything a search does before its first iteration: time allotment,
// timer, counters, principal-variation, killer and history tables, the
// transposition table. Leaves stop and silentStop alone.
void InitSearch();
// One iteration over the root moves with the window alpha..beta. A root
// without a legal move returns the mate (-MATE_SCORE) or stalemate score
// and leaves row 0 of pvTable empty.
int16_t RootSearch(unsigned depth, int16_t alpha, int16_t beta);
// Fills rootMoves with the legal moves of the current position, ordered as
// the move picker hands them out; requires rootCount = 0. Row 0 of pvTable
// then holds rootMoves[0] alone (or nothing, without a legal move), so a
// search stopped at any moment still has a move to report.
void PrepareRootMoves(bool inCheck);
// Called by the result output once the engine's move has been read from
// pvTable and (outside UCI) played into the game, before the result line is
// written: clears infinite, ponderOn and then busy, so the GUI's immediate
// answer is accepted and starts a search of its own kind. After this call
// the search thread touches neither the position nor the search tables. A
// second call in the same search does nothing.
void ReleasePosition();
