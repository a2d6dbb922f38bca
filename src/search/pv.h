// Keeping the principal-variation rows (pvTable) up to date.
#pragma once

#include "core/types.h"

struct Position;
struct Worker;

// Empties every row: length 0 and every move zeroed.
void ClearPvTable(Worker& w);
// A move raised alpha at the node one ply up. Called with the child still
// on the board: the parent's row becomes move followed by the child's row.
// A line that would outgrow a row is cut at the row's end.
void UpdatePV(Worker& w, Move move);
