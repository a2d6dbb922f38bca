// The tree search below the root: a fail-hard principal-variation
// alpha-beta search with check extension, futility and null-move pruning
// and late-move reductions, and a captures-only quiescence search. Runs in
// the search thread on the one position; scores are 16-bit, negamax style,
// from the side to move's point of view.
#pragma once

#include <cstdint>

#include "core/types.h"

struct Position;
struct Worker;

// Deepest ply a node may have; the per-ply tables hold plies 0..99, and a
// child at the next ply only ever empties its own row.
constexpr int MAX_NODE_PLY = 98;

// Returned by the quiescence search when the side to move can take the
// opposing king: the move that led there was illegal.
constexpr int16_t KING_CAPTURE_SCORE = 32000;
// The root window; the root also gives this (negated) to a move whose
// search was cut short by a stop.
constexpr int16_t SCORE_INFINITE = 32760;
constexpr int16_t DRAW_SCORE = 0;

// What the node's parent knows of check in it: the full attack test runs
// only when it knows nothing.
enum class KnownCheck { UNKNOWN, NO, YES };

// The search entry for every child node, right after a move or null move
// was made: a node past the ply limit or a drawn position scores 0 with an
// empty principal variation; otherwise Search. reduced is 1 when the move
// that led here was searched one ply less than its due.
int16_t SearchChild(Worker& w, int depth, int16_t alpha, int16_t beta, int reduced,
                    KnownCheck check = KnownCheck::UNKNOWN);
// One full-width node. Fail-hard: returns beta after a cut-off and the
// final alpha otherwise; only a table cut-off, a stop, mate or stalemate
// give values outside the window.
int16_t Search(Worker& w, int depth, int16_t alpha, int16_t beta, int reduced,
               KnownCheck check = KnownCheck::UNKNOWN);
// Captures and queen promotions only, with stand pat; no table, no
// legality test (an illegal capture is refuted by the king capture below).
int16_t QSearch(Worker& w, int16_t alpha, int16_t beta);
// Passes the turn and searches shallower with a zero window at beta: true
// when even that fails high, so the node may return beta.
bool TryNullMove(Worker& w, int depth, int16_t beta, bool inCheck, int reduced);
// At depth 0 or 1, after a quiet move: true when the side to move is so far
// ahead in both running sums that the node may return beta at once.
bool FutilityTest(Worker& w, int depth, int16_t beta);
