// Draw tests of the search: bare material, the fifty-move count, repetition.
#pragma once

struct Position;

// Half-moves without a capture or a pawn move after which the rules of the
// game (and so every GUI) call the game drawn.
constexpr int FIFTY_MOVE_PLIES = 100;

// The current position occurred before, within reach of the reversible-move
// window, the game since the last set-up and the key history.
bool IsRepetition(Position& pos);
// Node-level draw test: dead material, the fifty-move count or repetition.
bool IsDraw(Position& pos);
