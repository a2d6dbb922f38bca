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
// How many moves at the start of a principal-variation row a GUI can play:
// the line stops before a move that is not legal where it stands, and after
// the move that reaches the fifty-move draw. The position is unchanged.
int PlayablePvLength(int row);
// The playable moves of a principal-variation row as the current protocol
// writes them, each followed by a blank. The position is unchanged.
std::string PvText(int row);
// The file, rank or both that tell move apart from another piece of its
// kind reaching the same square; empty when none can.
std::string Disambiguation(Move move);
// UCI, from iteration 7: the root move about to be searched.
void PrintCurrMove();
// The search's last lines: "resign" first when asked, then its move (played
// into the game outside UCI), or nothing after a silent stop. Clears `busy`
// (ReleasePosition) once the game position is final and before any of these
// lines goes out, so the GUI's immediate answer is never refused.
void PrintSearchResult(bool resign);
// Console only: the allotment and the column header, as a search starts.
void PrintSearchStart();
// The score as UCI writes it: "cp N" or "mate N".
std::string UciScore(int16_t score);
