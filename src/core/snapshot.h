// A copy of the whole position, for undoing a failed set-up, for taking
// back game moves and for comparing positions in checks.
#pragma once

#include "core/position.h"

using PositionSnapshot = Position;

void SavePosition(Position& pos, PositionSnapshot& s);
void RestorePosition(Position& pos, const PositionSnapshot& s);
