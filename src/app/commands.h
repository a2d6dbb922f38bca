// The command table shared by both protocols, with what each command does
// in each state of the engine (doc/commands.md), and the one place that
// reads it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/controller.h"

class Engine;

using CommandHandler = void (*)(Engine& engine, const std::string& rest);

// What becomes of a command in a state.
enum class Outcome : uint8_t {
  NOW,      // done at once; a running search goes on
  WAIT,     // done once the running search has ended
  BOUNDED,  // WAIT for a search that ends by itself, NOW for one that never does
  END,      // the running search ends as new ends it, then done as when idle
  RESTART,  // xboard analysis: done, then the analysis starts again on the new position
  REFUSE,   // not done; the GUI is told why
};

// A state's outcome, under UCI and under xboard (and the console): the
// protocol the running search was started under decides.
struct Rule {
  constexpr Rule(Outcome both) : uci(both), xboard(both) {}  // NOLINT: one outcome for both
  constexpr Rule(Outcome uciOutcome, Outcome xboardOutcome)
      : uci(uciOutcome), xboard(xboardOutcome) {}
  Outcome uci, xboard;
};

// How a refusal reads.
enum class Refusal : uint8_t {
  STATE,    // the protocol's form, naming the state
  BUSY,     // xboard's own line for a clock report during a search
  UNKNOWN,  // "Unknown command: " and the line
};

struct Command {
  const char* word;
  CommandHandler handler;
  Rule idle, thinking, pondering, analysing;
  // Taken at once even behind a command that waits.
  bool urgent = false;
  Refusal refusal = Refusal::STATE;
};

// Every command word, with its handler and outcomes; the table sets its
// own length.
extern const Command CommandTable[];
extern const int COMMAND_COUNT;

// The outcome of the line in the engine's present state.
Outcome OutcomeOf(Engine& engine, const std::string& line);
// Runs one line as its outcome says. A line that must wait is waited for:
// the caller has none behind it (RunPending holds such lines back).
void DispatchLine(Engine& engine, const std::string& line);
// Runs every line and delivers every search end that can be done without
// waiting; false when there was none.
bool RunPending(Engine& engine);
