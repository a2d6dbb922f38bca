// The perft command of the console.
#pragma once

#include <string>

class Engine;

// Counts the leaves of the legal move tree to the depth given, into nodes,
// times the count and prints the figures. A depth the state stack cannot
// hold counts nothing.
void CmdPerft(Engine& engine, const std::string& rest);
