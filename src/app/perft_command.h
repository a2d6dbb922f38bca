// The perft command of the console.
#pragma once

#include <string>

// Counts the leaves of the legal move tree to the depth given, into nodes,
// times the count and prints the figures. A depth the state stack cannot
// hold counts nothing.
void CmdPerft(const std::string& rest);
