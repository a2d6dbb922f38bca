// Whether the move just made checks, told from the move itself: the piece
// that moved and the line it opened. The search asks this for every move
// it plays instead of testing the child's king against every enemy piece.
#pragma once

#include "core/types.h"

struct Position;

// After MakeMove(move): whether the side to move is in check now, the same
// answer as SideToMoveInCheck(). Only sound when the side to move was not
// in check before the move (the mover's reply to a legal position) and
// every piece on the board has a list entry. Castling, en passant and
// promotions, which move or remove a second piece, take the full test.
bool MoveGaveCheck(Position& pos, Move move);
// The same with the king square of the side to move looked up once for the
// node, before the move (KingSquareOf of the mover's opponent then): a move
// that checks no second piece changes it only by taking that king.
bool MoveGaveCheckTo(Position& pos, Move move, int kingBefore);

// Whether every piece on the board has an entry in its colour's list, as
// in any position with at most PieceList::MAX_PIECES pieces a side. Once
// true it stays true while moves are made from the position: a piece
// without an entry never moves and is never made.
bool EveryPieceListed(Position& pos);
