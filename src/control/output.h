// Everything printed about a search, formatted from the search's tables:
// thinking lines, UCI current-move lines, the result line, the console
// statistics and start lines, the game totals. The form
// follows the protocol flags at the moment of printing: UCI when `uci` is
// set, xboard when only `xboard` is, the console otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/types.h"

struct Position;
struct Worker;

// A new best root move or the end of a short iteration of depth
// iterDepth; score from the root side to move's point of view. The line is
// row 0 of pvTable.
void PrintThinkingLine(Worker& w, int16_t score, unsigned depth);
// How many moves at the start of a principal-variation row a GUI can play:
// the line stops before a move that is not legal where it stands, and after
// the move that reaches the fifty-move draw. The position is unchanged.
int PlayablePvLength(Worker& w, int row);
// The playable moves of a principal-variation row as the current protocol
// writes them, each followed by a blank. The position is unchanged.
std::string PvText(Worker& w, int row);
// The file, rank or both that tell move apart from another piece of its
// kind reaching the same square; empty when none can.
std::string Disambiguation(Worker& w, Move move);
// UCI, from iteration 7: the root move about to be searched (already made
// on the board), the number-th of the list.
void PrintCurrMove(Worker& w, Move move, unsigned number);
// "bestmove M" for row 0 of pvTable, with " ponder R" when the line goes on
// with a playable reply.
std::string BestMoveLine(Worker& w);
// The console's statistics block of the search just ended.
void AppendStatistics(Worker& w, std::vector<std::string>& lines);
// Console only: the allotment and the column header, as a search starts.
void PrintSearchStart();
// The score as UCI writes it: "cp N" or "mate N".
std::string UciScore(int16_t score);
// Node and time totals of a game (xboard and console); time in microseconds.
void WriteGameTotals(uint64_t totalNodes, double totalTime);
