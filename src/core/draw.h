// Draw tests of the search: bare material, the fifty-move count, repetition.
#pragma once

// The current position occurred before, within reach of the reversible-move
// window, the game since the last set-up and the key history.
bool IsRepetition();
// Node-level draw test: dead material, the fifty-move count or repetition.
bool IsDraw();
