// The command loop: the engine's only reader of standard input.
#pragma once

#include <atomic>
#include <istream>

extern std::atomic<bool> quit;

// Reads and runs lines until quit is set or the input ends.
void RunMainLoop(std::istream& in);
// Ends the running search without a move and joins its thread.
void WaitSearchThread();
