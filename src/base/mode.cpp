#include "base/mode.h"

std::atomic<bool> uci{false};
std::atomic<bool> xboard{false};
std::atomic<bool> postThinking{true};
std::atomic<int> searchThreads{1};
