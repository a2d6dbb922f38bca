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

// The Elo scale: that of the Stockfish 15.1 levels (UCI_Elo), extended
// below its floor by matches of Vorpel's own levels against each other.
// The top is full strength, as measured on the same scale.
constexpr int STRENGTH_ELO_MIN = 750;
constexpr int STRENGTH_ELO_MAX = 2000;
constexpr int STRENGTH_ELO_DEFAULT = 1500;
// Skill Level: 0 is STRENGTH_ELO_MIN, 20 full strength, evenly between, so
// that a GUI setting both Skill Level L and UCI_Elo at L/20 of its range
// (PyChess does) asks for one strength.
constexpr int SKILL_LEVEL_MIN = 0;
constexpr int SKILL_LEVEL_MAX = 20;

struct EngineSettings {
  EngineSettings() = default;
  EngineSettings(const EngineSettings& other) { *this = other; }
  EngineSettings& operator=(const EngineSettings& other) {
    uci = other.uci.load();
    xboard = other.xboard.load();
    postThinking = other.postThinking.load();
    searchThreads = other.searchThreads.load();
    multiPv = other.multiPv.load();
    limitStrength = other.limitStrength;
    uciElo = other.uciElo;
    skillLevel = other.skillLevel;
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
  // How strong the engine plays (UCI_LimitStrength, UCI_Elo, Skill
  // Level); search/strength.h turns them into a plan. Taken when a search
  // starts, never changed under one.
  bool limitStrength = false;
  int uciElo = STRENGTH_ELO_DEFAULT;
  int skillLevel = SKILL_LEVEL_MAX;
};
