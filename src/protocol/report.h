// Everything printed about a search, formatted from what the search reports:
// thinking lines, UCI current-move lines, the result line, the console
// statistics and start lines, the game totals. The form follows the
// engine's protocol settings at the moment of printing: UCI when `uci` is
// set, xboard when only `xboard` is, the console otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/types.h"
#include "search/listener.h"

struct Position;
struct SearchShared;
struct Worker;

// A thinking line: the console's columns, xboard's, or UCI's info line;
// nothing outside UCI after nopost.
void PrintThinkingLine(SearchShared& shared, const ThinkingLine& line);
// How many moves at the start of a principal-variation row a GUI can play
// from root: the line stops before a move that is not legal where it
// stands, and after the move that reaches the fifty-move draw. Played on a
// copy of root.
int PlayablePvLength(const Position& root, const PvRow& row);
// The playable moves of a principal-variation row, each followed by a blank:
// in coordinates (UCI) or in short algebraic form.
std::string PvText(const Position& root, const PvRow& row, bool coordinates);
// The file, rank or both that tell move apart from another piece of its
// kind reaching the same square; empty when none can.
std::string Disambiguation(const Position& board, Move move);
// UCI, from iteration 7: the root move about to be searched (already made
// on the worker's board), the number-th of the list.
void PrintCurrMove(const Worker& w, Move move, unsigned number, uint64_t nodes);
// "bestmove M" for the row, with " ponder R" when the line goes on with a
// playable reply.
std::string BestMoveLine(const Position& root, const PvRow& pv);
// The console's statistics block of the search just ended.
void AppendStatistics(const Worker& w, uint64_t nodes, std::vector<std::string>& lines);
// Console only: the allotment and the column header, as a search starts.
void PrintSearchStart(SearchShared& shared);
// The score as UCI writes it: "cp N" or "mate N".
std::string UciScore(int16_t score);
// Node and time totals of a game (xboard and console); time in microseconds.
void WriteGameTotals(uint64_t totalNodes, double totalTime);

// The search's reports in the form of the protocol spoken at the moment.
class ProtocolReport : public SearchListener {
 public:
  // Reports the searches of the engine whose shared search state this is.
  explicit ProtocolReport(SearchShared& shared) : shared_(shared) {}
  void OnSearchStart() override;
  void OnThinkingLine(const ThinkingLine& line) override;
  void OnCurrentMove(const Worker& worker, Move move, unsigned number, uint64_t nodes) override;
  std::string BestMoveLine(const Position& root, const PvRow& pv) override;
  void AppendStatistics(const Worker& worker, uint64_t nodes,
                        std::vector<std::string>& lines) override;
  void OnGameTotals(uint64_t nodes, double micros) override;

 private:
  SearchShared& shared_;
};
