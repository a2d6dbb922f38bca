// Perft: counting the leaves of the legal move tree.
#pragma once

#include <string>

// Adds to nodes the number of legal move sequences of length depth from the
// current position, every leaf made and tested; the position is unchanged
// on return. A depth of 0 or less makes and takes back the root moves and
// counts nothing. Never makes a move that would pass the state stack's last
// ply: the levels beyond it count nothing.
void Perft(int depth);
// The "perft" command: counts, times and prints the figures. A depth the
// state stack cannot hold counts nothing.
void CmdPerft(const std::string& rest);
