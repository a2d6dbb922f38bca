// The full static evaluation: the running material and piece-square sums
// plus pawn-structure, king-safety and trapped-rook terms, blended by the
// game phase.
#pragma once

#include <cstdint>

struct Position;
struct PawnCache;

// Score of the position for the side that is NOT to move (the side that
// made the last move); the search negates it for its stand-pat score.
// Reads valOpn and valEnd, and changes nothing.
int16_t Eval(Position& pos, PawnCache& cache);

// True when the side's most advanced pawn on the file has no enemy pawn in
// front of it on that file or a neighbouring one. A file without own pawns
// counts as passed only when no enemy pawn stands on it or beside it.
bool IsPassedFile(Position& pos, int file, int side);
