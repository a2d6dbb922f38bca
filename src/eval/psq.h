// The running material and piece-square sums, White minus Black.
#pragma once

#include <cstdint>

extern int16_t valOpn;
extern int16_t valEnd;

// New-game reset: zero sums, fresh keys and the initial position.
void InitEval();
// Sets valOpn and valEnd from the board alone.
void ComputeEvalSums();
