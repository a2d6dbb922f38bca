// Keeping the principal-variation rows (pvTable) up to date.
#pragma once

#include "core/types.h"

struct Position;
struct PvRow;
struct Worker;

// Empties every row: length 0 and every move zeroed.
void ClearPvTable(Worker& w);
// A move raised alpha at the node one ply up. Called with the child still
// on the board: the parent's row becomes move followed by the child's row.
// A line that would outgrow a row is cut at the row's end.
void UpdatePV(Worker& w, Move move);
// A line with a mate score that ends short of the mate, because a node on
// it took its score from the table, is completed from the table: the moves
// stored for the positions after its end, each played if legal, up to the
// mate's distance. The completion is kept only if it ends in that mate; a
// repetition, a draw, a missing move or a line that does not mate leaves
// the line as it was. w.pos is the root the line starts from. Helpers
// storing meanwhile make this no less safe: every move is checked first.
void CompleteMateLine(Worker& w, PvRow& row, int16_t score);
