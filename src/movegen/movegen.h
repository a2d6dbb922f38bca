// Pseudo-legal move generation for the side to move. Moves may leave the
// mover's king attacked (callers make them and test MoveIsLegal); castling
// is generated only when it is fully legal.
#pragma once

#include "core/position.h"
#include "core/types.h"

// The most moves one side can have: a side lists at most 32 pieces, none
// with more than a queen's 27 moves, plus the two castlings. Positions from
// real games stay far below 256, but a FEN set-up with many promoted
// pieces can pass that, and the generators never drop a move, so the list
// is sized for the worst case.
constexpr int QUEEN_MOVES_MAX = 27;
constexpr int CASTLES_MAX = 2;
constexpr int MAX_MOVES = PieceList::MAX_PIECES * QUEEN_MOVES_MAX + CASTLES_MAX;

// Caller-owned, filled from index 0; the generators return the count.
using MoveList = Move[MAX_MOVES];

// All pseudo-legal moves: castlings first (king-side before queen-side),
// then each piece's moves, walking the list from its first entry (pawns
// first). Every score is 0: the search's picker scores the list it asked
// for.
int GenerateMoves(Position& pos, MoveList& list);
// Captures (en passant included) and queen promotions, for the quiescence
// search; unscored likewise.
int GenerateCaptures(Position& pos, MoveList& list);
// Adds the castlings of the side to move that are fully legal now: rights,
// empty squares between, king's path not attacked.
void GenerateCastles(Position& pos, Move* list, int& count);
// The same for a given side.
void GenerateCastlesFor(Position& pos, int side, Move* list, int& count);
