// Root search and iterative deepening in the search thread, and the root
// move list.
#pragma once

#include <cstdint>
#include <vector>

#include "core/types.h"
#include "movegen/movegen.h"

struct Position;
struct Worker;

// The deepest iteration there is.
constexpr unsigned MAX_ITERATION = 100;
// The first iteration searched, whatever the depth limit.
constexpr unsigned FIRST_ITERATION = 2;

// Hands the root moves the next search is restricted to (UCI go
// searchmoves; empty: every legal move) to the search about to start, and
// empties next.
void TakeSearchMoves(Worker& w, std::vector<Move>& next);
// The search proper, on the search thread, once its clock is started
// (StartSearchClock): prepare, deepen, wait for the GUI's word where an
// analysis or ponder search has run out; returns the final score. The
// caller stops the helpers and reports the result.
int16_t MainSearch(Worker& w);
// The main worker's helpers start searching its root, and are stopped (the
// search's stop set) and waited for.
void StartHelpers(Worker& w);
void StopHelpers(Worker& w);
// A helper's whole search of the root it was given, on its own thread.
void HelperSearch(Worker& w);
// What a search does first, before its thread runs: the time allotment and
// the timer that every thinking time is measured from.
void StartSearchClock(Worker& w);
// Everything else a search does before its first iteration: counters,
// principal-variation, killer and history tables, the transposition table.
// Leaves stop and silentStop alone.
void PrepareSearch(Worker& w);
// Both: the clock, then the rest.
void InitSearch(Worker& w);
// One iteration over the root moves with the window alpha..beta. A root
// without a legal move returns the mate (-MATE_SCORE) or stalemate score
// and leaves row 0 of pvTable empty.
int16_t RootSearch(Worker& w, unsigned depth, int16_t alpha, int16_t beta);
// Fills rootMoves with the legal moves of the current position, ordered as
// the move picker hands them out; requires rootCount = 0. Row 0 of pvTable
// then holds rootMoves[0] alone (or nothing, without a legal move), so a
// search stopped at any moment still has a move to report.
void PrepareRootMoves(Worker& w, bool inCheck);
