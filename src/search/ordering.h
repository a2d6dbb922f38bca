// Move ordering: the score byte the move picker sorts by, and the per-search
// memories that feed it (two killer moves per ply, the history counters).
#pragma once

#include <cstdint>

#include "core/types.h"
#include "movegen/movegen.h"
#include "search/tables.h"

struct Position;
struct Worker;

constexpr Move WithScore(Move m, unsigned score) {
  return (m & MOVE_IDENTITY_MASK) | (static_cast<Move>(score & 0xFF) << 24);
}

// The ordering scale, highest first. Promotions and winning or even
// captures come out at CAPTURE_BASE and above (212..241 and 200..203), then
// the killers and the principal-variation move, then quiet moves that have
// cut off often (128..191), the other quiet moves by piece-square gain
// (56..136), and last the captures that lose material by piece values.
constexpr unsigned SCORE_HASH_MOVE = 255;
constexpr unsigned SCORE_CAPTURE_BASE = 200;
constexpr unsigned SCORE_KILLER_FIRST = 199;
constexpr unsigned SCORE_KILLER_SECOND = 198;
constexpr unsigned SCORE_PV_MOVE = 197;
constexpr unsigned SCORE_QUIET_MAX = 196;  // what the history pass may rescore
constexpr unsigned SCORE_HISTORY_BASE = 128;
constexpr unsigned SCORE_HISTORY_SPAN = 64;
constexpr unsigned SCORE_QUIET_BASE = 96;
// A capture whose victim is worth more than a queen takes a king, or one
// whose exchange ends with the king taken: never a move to play.
constexpr int VICTIM_VALUE_MAX = 120;
// A history counter must pass this before it outranks piece-square gain.
constexpr uint32_t HISTORY_MIN_COUNT = 3;

// Value added to a promotion, by promotion choice, on the exchange scale.
constexpr int PROMOTION_VALUE[5] = {0, 1200, 400, 600, 400};

// Both emptied at the start of every search.
void ClearKillers(Worker& w);
void ClearHistory(Worker& w);

// Scores a full move list of the side to move for the main search;
// hashMove, when given, is scored first of all.
void OrderMoves(Worker& w, Move* list, int count, const Move* hashMove);
// Generates the full move list (GenerateMoves's moves in its order) and
// scores it as OrderMoves would, each move as it is found; returns the
// count.
int GenerateOrderedMoves(Worker& w, MoveList& list, const Move* hashMove);
// Scores a quiescence list by piece values alone; a king capture comes
// first of all and the moves listed after it are left unscored.
void OrderCaptures(Worker& w, Move* list, int count);
// Generates the quiescence list (GenerateCaptures's moves in its order) and
// scores it as OrderCaptures would, each move as it is found; returns the
// count.
int GenerateOrderedCaptures(Worker& w, MoveList& list);
// After a beta cut-off by move at depth, with the move taken back: counts
// the cut-off (index = legal moves searched before it) and, for a quiet
// move, makes it this ply's newest killer and raises its history counter.
void RecordCutoff(Worker& w, Move move, int depth, unsigned index);
