// What a search tells the GUI, as it happens. The protocol layer
// implements it for each mode; only the main worker has one, so helper
// threads print nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/types.h"

struct Position;
struct PvRow;
struct Worker;

// One line of the root's thinking: the line's moves start at `root`.
struct ThinkingLine {
  const Position& root;
  const PvRow& pv;
  int16_t score;     // from the root's side to move
  unsigned depth;    // the iteration
  uint64_t nodes;    // every worker's
  unsigned multiPv;  // 1-based line number; 0 when only one line is shown
};

// What a search found, once it has ended, for the GUI.
struct SearchResult {
  const Worker& worker;  // the main worker: its root, line and statistics
  const PvRow& pv;       // the line the move rests on; empty: no legal move
  uint64_t nodes;        // the main worker's
  bool resign;           // the engine gives up (never under UCI)
  bool inCheck;          // the root's side to move is in check
};

class SearchListener {
 public:
  virtual ~SearchListener() = default;
  // The allotment is made and the timer started.
  virtual void OnSearchStart() = 0;
  virtual void OnThinkingLine(const ThinkingLine& line) = 0;
  // A long iteration names the root move about to be searched, already
  // made on the board of `worker`; number counts from 1.
  virtual void OnCurrentMove(const Worker& worker, Move move, unsigned number, uint64_t nodes) = 0;
  // The result: "resign" where the engine gives up, then the move (UCI's
  // bestmove line, xboard's move line with the console's statistics), or
  // the null move or the claim of a stalemate without a legal move.
  virtual void OnResult(const SearchResult& result) = 0;
  // Node and time totals of a game (xboard and console); time in
  // microseconds.
  virtual void OnGameTotals(uint64_t nodes, double micros) = 0;
  // A game move left the incremental evaluation sums apart from the
  // board's: a fault in the engine, which the GUI is told about.
  virtual void OnSumMismatch(int fastOpn, int fastEnd, int allOpn, int allEnd) = 0;
};
