/*
 * Copies a whole position out and back by plain struct assignment.
 */
#include "core/snapshot.h"

void SavePosition(Position& pos, PositionSnapshot& s) { s = pos; }

void RestorePosition(Position& pos, const PositionSnapshot& s) { pos = s; }
