// Everything printed about a search: thinking lines, UCI current-move
// lines, the result line, the console statistics and start lines. The form
// follows the protocol flags at the moment of printing: UCI when `uci` is
// set, xboard when only `xboard` is, the console otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "core/types.h"

// A new best root move or the end of a short iteration; score from the
// root side to move's point of view.
void PrintThinkingLine(int16_t score);
// The moves of a principal-variation row as the current protocol writes
// them, each followed by a blank. The position is unchanged afterwards.
std::string PvText(int row);
// The file, rank or both that tell move apart from another piece of its
// kind reaching the same square; empty when none can.
std::string Disambiguation(Move move);
// UCI, from iteration 7: the root move about to be searched.
void PrintCurrMove();
// Delivers the search's move (and plays it into the game outside UCI);
// clears `busy` once the game position is final, before the line a GUI
// answers goes out.
void PrintSearchResult();
// Console only: the allotment and the column header, as a search starts.
void PrintSearchStart();
// The score as UCI writes it: "cp N" or "mate N".
std::string UciScore(int16_t score);
