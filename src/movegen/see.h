// Static exchange evaluation: what the side to move wins or loses by the
// run of captures on one square that a move starts, without searching. The
// exchange is played on the real position (each capturer taken off the
// board and out of its list, so the pieces behind it join in) and put back
// before returning.
#pragma once

#include <cstdint>

#include "core/types.h"

struct Position;

// On the exchange scale of pieceValue: a king is worth this much, and an
// exchange that ends with a king capture is worth it too.
constexpr int16_t SEE_KING_VALUE = 15000;

// Material the side to move gains by the exchange that move (not yet made)
// starts; positive wins. A king moving onto an attacked square scores
// SEE_KING_VALUE. Promotions are valued as plain pawn moves, and an en
// passant capture as taking nothing. The position is left exactly as found.
int16_t SeeMove(Position& pos, Move move);
// List index of the piece the side not to move would capture on square
// with first: a pawn if one attacks, else the first attacker in its list
// (ascending value, promoted pieces just before the king); 0 for none.
// Pieces already taken out of the exchange are neither found nor block.
int LeastValuableAttacker(Position& pos, int square);
// Value, for the side about to capture (the opponent of wtm), of going on
// with the exchange: onSquare is the value of the last capturer, now on
// square; gained is what that capturer's side has won so far; origin is the
// colour that started the exchange.
int16_t SeeExchange(Position& pos, int square, int16_t onSquare, int16_t gained, int origin);
