// What the GUI chose for the engine as a whole: the protocol it speaks,
// which decides the form of everything printed, whether thinking is shown,
// and the threads and lines of the next search. The protocol handlers write
// these on the main thread, also while a search runs; the search threads
// read them as they go.
#pragma once

#include <atomic>

// The most search threads (UCI Threads, xboard cores) and lines (UCI
// MultiPV) the engine takes.
constexpr int MAX_SEARCH_THREADS = 256;
constexpr int MAX_MULTI_PV = 256;

struct EngineSettings {
  // Decided by the last xboard/protover or uci command. Neither set: the
  // console.
  std::atomic<bool> uci{false};     // the GUI speaks UCI
  std::atomic<bool> xboard{false};  // the GUI speaks xboard
  // Console and xboard: thinking lines are printed (xboard's post, the
  // default); nopost clears it. UCI GUIs always get their info lines.
  std::atomic<bool> postThinking{true};
  // The threads the next search runs on, held to 1..MAX_SEARCH_THREADS; a
  // search takes the number it finds when it starts.
  std::atomic<int> searchThreads{1};
  // The lines a UCI search shows, held to 1..MAX_MULTI_PV.
  std::atomic<int> multiPv{1};
};
