// Perft: counting the leaves of the legal move tree.
#pragma once

#include <string>

void CmdPerft(const std::string& rest);
