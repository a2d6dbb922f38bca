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

class Output;
struct Position;
struct SearchShared;
struct Worker;

// A thinking line: the console's columns, xboard's, or UCI's info line;
// nothing outside UCI after nopost.
void PrintThinkingLine(Output& out, SearchShared& shared, const ThinkingLine& line);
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
void PrintCurrMove(Output& out, const Worker& w, Move move, unsigned number, uint64_t nodes);
// "bestmove M" for the row, with " ponder R" when the line goes on with a
// playable reply.
std::string BestMoveLine(const Position& root, const PvRow& pv);
// The console's statistics block of the search just ended.
void AppendStatistics(const Worker& w, uint64_t nodes, std::vector<std::string>& lines);
// Console only: the allotment and the column header, as a search starts.
void PrintSearchStart(Output& out, SearchShared& shared);
// The score as UCI writes it: "cp N" or "mate N".
std::string UciScore(int16_t score);
// Node and time totals of a game (xboard and console); time in microseconds.
void WriteGameTotals(Output& out, uint64_t totalNodes, double totalTime);

// The search's reports in the form of the protocol the search runs under.
class ProtocolReport : public SearchListener {
 public:
  // Reports the searches of the engine whose shared search state and
  // output these are.
  ProtocolReport(SearchShared& shared, Output& out) : shared_(shared), out_(out) {}
  void OnSearchStart() override;
  void OnThinkingLine(const ThinkingLine& line) override;
  void OnCurrentMove(const Worker& worker, Move move, unsigned number, uint64_t nodes) override;
  void OnResult(const SearchResult& result) override;
  void OnGameTotals(uint64_t nodes, double micros) override;
  void OnSumMismatch(int fastOpn, int fastEnd, int allOpn, int allEnd) override;

 private:
  SearchShared& shared_;
  Output& out_;
};
