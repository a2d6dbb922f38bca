// Which protocol the GUI speaks, decided by the last xboard/protover or uci
// command: the forms of everything printed follow it. Neither set: the
// console.
#pragma once

#include <atomic>

extern std::atomic<bool> uci;     // the GUI speaks UCI
extern std::atomic<bool> xboard;  // the GUI speaks xboard
// Console and xboard: thinking lines are printed (xboard's post, the
// default); nopost clears it. UCI GUIs always get their info lines.
extern std::atomic<bool> postThinking;
// The search threads the next search runs on (UCI Threads, xboard cores),
// held to 1..MAX_SEARCH_THREADS; a search takes the number it finds when
// it starts.
constexpr int MAX_SEARCH_THREADS = 256;
extern std::atomic<int> searchThreads;
// The lines a UCI search shows (UCI MultiPV), held to 1..MAX_MULTI_PV.
constexpr int MAX_MULTI_PV = 256;
extern std::atomic<int> multiPv;
