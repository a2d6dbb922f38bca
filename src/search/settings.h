// What the GUI chose for the engine as a whole: the protocol it speaks,
// which decides the form of everything printed, whether thinking is shown,
// and the threads and lines of a search. The engine keeps its own, which
// the commands write; a search runs on a copy taken when it starts, of
// which only postThinking and multiPv may change under it.
#pragma once

#include <atomic>

// The most search threads (UCI Threads, xboard cores) and lines (UCI
// MultiPV) the engine takes.
constexpr int MAX_SEARCH_THREADS = 256;
constexpr int MAX_MULTI_PV = 256;

struct EngineSettings {
  EngineSettings() = default;
  EngineSettings(const EngineSettings& other) { *this = other; }
  EngineSettings& operator=(const EngineSettings& other) {
    uci = other.uci.load();
    xboard = other.xboard.load();
    postThinking = other.postThinking.load();
    searchThreads = other.searchThreads.load();
    multiPv = other.multiPv.load();
    return *this;
  }
  // Decided by the last xboard/protover or uci command. Neither set: the
  // console.
  std::atomic<bool> uci{false};     // the GUI speaks UCI
  std::atomic<bool> xboard{false};  // the GUI speaks xboard
  // Console and xboard: thinking lines are printed (xboard's post, the
  // default); nopost clears it. UCI GUIs always get their info lines.
  std::atomic<bool> postThinking{true};
  // The threads a search runs on, held to 1..MAX_SEARCH_THREADS.
  std::atomic<int> searchThreads{1};
  // The lines a UCI search shows, held to 1..MAX_MULTI_PV.
  std::atomic<int> multiPv{1};
};
