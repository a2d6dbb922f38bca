#include "protocol/move_input.h"

// No move is recognised until the move generator exists.
bool ParseMoveText(const char*) { return false; }
