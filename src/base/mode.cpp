/*
 * Starting values: console mode, thinking lines printed, one thread, one line.
 */
#include "base/mode.h"

std::atomic<bool> uci{false};
std::atomic<bool> xboard{false};
std::atomic<bool> postThinking{true};
std::atomic<int> searchThreads{1};
std::atomic<int> multiPv{1};
