// The tables a worker keeps for its search, as types: the principal
// variation rows, the killer and history tables' shapes, the statistics
// counters. Nothing here has code, so every part of the search can name
// them.
#pragma once

#include <cstdint>

#include "core/types.h"

// The principal-variation rows: for each ply, the best line found below the
// latest node of that ply that raised its alpha. Row 0 is the engine's own
// line: its first move is the move played, its second the ponder move.
constexpr int PV_ROWS = 100;       // plies 0..99
constexpr int PV_MOVES_MAX = 100;  // moves a row can hold

struct PvRow {
  uint8_t length;  // moves in use; 0 = an empty row
  Move moves[PV_MOVES_MAX];
};

// Killers: the last two quiet moves that cut off at each ply, slot 0 the
// more recent. Plies beyond the table keep none.
constexpr int KILLER_PLIES = 100;
constexpr int KILLER_SLOTS = 2;

// History: how much each quiet (side, piece type, destination) has cut off,
// weighted by depth. Indexed by PieceType directly, so a square that holds
// no piece lands in the unused row 0.
constexpr int HISTORY_SQUARES = 128;

// The search's statistics counters, printed after every search; all are
// zeroed when a search starts.
// Cut-offs are also counted by how many moves the node had searched before
// the cutting one, for the first few.
constexpr int CUT_INDEX_SLOTS = 5;

struct SearchStats {
  uint64_t qNodes;                         // quiescence nodes
  uint64_t cuts;                           // beta cut-offs of the main search
  uint64_t cutsByIndex[CUT_INDEX_SLOTS];   // ...after 0..4 moves searched
  uint64_t qCuts;                          // beta cut-offs of the quiescence search
  uint64_t qCutsByIndex[CUT_INDEX_SLOTS];  // ...after 0..4 moves made
  uint64_t hashMoveCutoffs;                // the table's move cut off first
  uint64_t nullProbes;                     // null-move searches considered
  uint64_t nullCutoffs;                    // ...that failed high
  uint64_t futilityProbes;                 // futility tests made
  uint64_t futilityHits;                   // ...that ended the node
  // Every probe that finds its key (while the search is not stopping)
  // counts hashProbes and exactly one of hashCutoffs and hashHits.
  uint64_t hashProbes;
  uint64_t hashCutoffs;  // the stored result ended the node
  uint64_t hashHits;     // it only offered its move
};
