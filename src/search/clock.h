// Search control: the flags the two threads talk through, the clock and
// limit settings the protocol commands fill in, and the time allotment.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/timer.h"

struct Position;

// Shared between the main thread and the search thread.
extern std::atomic<bool> busy;          // a search is running
extern std::atomic<bool> stop;          // the running search must end now
extern std::atomic<bool> silentStop;    // ...and print no move
extern std::atomic<bool> infinite;      // ignore the time, mate, single-reply exits
extern std::atomic<bool> ponderOn;      // a ponder search: like infinite
extern std::atomic<bool> timeReceived;  // timeRemains just came from the GUI
extern std::atomic<bool> tExact;        // t2thnk is a hard limit
// The GUI has sent stop or ponderhit for the running search: an analysis
// or ponder search that has run out may now report its move.
extern std::atomic<bool> guiReleased;
// Set once the running search has started its timer and made its
// allotment; cleared when the next search is started.
extern std::atomic<bool> searchTimed;

// Settings, written only while no search runs. Times in microseconds.
extern int maxSearchDepth;
extern int maxNodes;        // 0 = no limit
extern int movesPerPeriod;  // 0 = whole game
extern double timeBase;     // 0 = fixed time per move (timeInc)
extern double timeRemains;
extern double timeInc;
// Kept back from a running clock on top of the engine's own reserve: the
// time a move takes to reach the clock through an adapter, a loaded machine
// or a server (the Move Overhead option). 0 by default.
extern double moveOverhead;

constexpr int DEFAULT_MAX_DEPTH = 100;
constexpr double DEFAULT_TIME_BASE = 300000000.0;  // five minutes
// The search stops this long before a hard limit, to have time to answer
// (less on a short allotment: HardLimitMargin).
constexpr double HARD_LIMIT_MARGIN = 50000.0;
// tEmergency when no clock runs (fixed time, depth or node searches).
constexpr double NO_EMERGENCY_LIMIT = -1.0;
// TimeCheck runs whenever the node count is 511 mod this.
constexpr uint64_t TIME_CHECK_INTERVAL = 512;

// Computed by the allotment and the search.
extern int movesToGo;
extern std::atomic<double> t2thnk;  // time allotted to the current search
// With a clock running: the elapsed time at which the tree stops whatever
// the soft limit says; NO_EMERGENCY_LIMIT otherwise.
extern double tEmergency;
// With a clock running: the elapsed time at which the tree stops whatever
// the soft limit says; NO_EMERGENCY_LIMIT otherwise.
extern double tEmergency;
extern double tSpent;       // time used by the current (or last) search
extern double searchStart;  // searchTimer reading at the search's start
extern Timer searchTimer;

// The clock and limit settings as a whole, for a search that must leave
// them as it found them (an xboard analysis or ponder search).
struct ClockSettings {
  int maxSearchDepth, maxNodes, movesPerPeriod;
  double timeBase, timeRemains, timeInc, tSpent;
  bool timeReceived, tExact;
};
ClockSettings SaveClock();
void RestoreClock(const ClockSettings& saved);
// No clock: an endless search (analysis, pondering) of its own, bounded
// only by a depth or node limit the GUI has set (it then waits, idle).
void SetEndlessClock();

// The start-up limits: depth 100, no node limit, five minutes for the game.
void SetClockDefaults();
// How long this search may think, and whether that is a hard limit.
void TimeAllot(Position& pos);
// How long before a hard limit of allot the search stops: 50 ms, or a
// quarter of a shorter allotment.
double HardLimitMargin(double allot);
// The stop test inside the tree: node limit, hard time limit, or the
// emergency limit of a running clock.
void TimeCheck(uint64_t nodes);
// Whether the settings alone end a search that neither analyses nor ponders:
// a node or depth limit, or a finite clock.
bool SearchHasLimit();
// The GUI's opponent played the expected move during a ponder search.
void OnPonderhit();
