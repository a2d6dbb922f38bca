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

class SearchListener {
 public:
  virtual ~SearchListener() = default;
  // The allotment is made and the timer started.
  virtual void OnSearchStart() = 0;
  virtual void OnThinkingLine(const ThinkingLine& line) = 0;
  // A long iteration names the root move about to be searched, already
  // made on the board of `worker`; number counts from 1.
  virtual void OnCurrentMove(const Worker& worker, Move move, unsigned number, uint64_t nodes) = 0;
  // The result, composed into lines that the engine writes once it has
  // handed the game back: "bestmove ..." for the root's line, and the
  // console's statistics block of the search just ended.
  virtual std::string BestMoveLine(const Position& root, const PvRow& pv) = 0;
  virtual void AppendStatistics(const Worker& worker, uint64_t nodes,
                                std::vector<std::string>& lines) = 0;
  // Node and time totals of a game (xboard and console); time in
  // microseconds.
  virtual void OnGameTotals(uint64_t nodes, double micros) = 0;
};
