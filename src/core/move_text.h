// Coordinate move text: from-square, to-square, and a lowercase letter for a
// promotion (e2e4, e7e8q). Castling is the king's two-square move in
// standard chess; in Chess960 the king takes its own rook (e1h1, b1a1).
#pragma once

#include <string>

#include "core/types.h"

struct Position;

// Room for the longest text and its NUL.
constexpr int MOVE_TEXT_SIZE = 6;

// The text of a move from one square to another with a promotion value.
std::string CoordinateText(int from, int to, unsigned promo);
// The text of move, made or not, by colour from the square from.
std::string MoveTextFrom(const Position& pos, Move move, int from, int colour);
// Writes move as coordinate text; side names the list holding the mover
// (the side to move for a root move, the other side for its reply).
void MoveToText(const Position& pos, Move move, int side, char* out);
// Castling as the xboard protocol writes it in Chess960: "O-O" king-side,
// "O-O-O" queen-side.
const char* CastleWord(Move move);
