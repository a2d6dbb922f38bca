#include "movegen/perft.h"

// Answers nothing until the move generator exists.
void CmdPerft(const std::string&) {}
