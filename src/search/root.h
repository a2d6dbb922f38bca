// Root search and iterative deepening in the search thread.
#pragma once

#include <thread>

// Consecutive searches that found the engine lost; drives resignation.
extern int resignCount;
// Holds the last search's thread; joined before it is given a new one.
extern std::thread searchThread;

// Joins a finished search thread and starts a new search.
void StartSearchThread();
