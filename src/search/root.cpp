#include "search/root.h"

int resignCount = 0;
std::thread searchThread;

// The search does not exist yet: nothing is started.
void StartSearchThread() {}
