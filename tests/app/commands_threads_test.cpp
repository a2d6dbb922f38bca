// What a command does depends on the state the engine is in and on the
// protocol its search runs under. Each state is reached for real, by the
// commands a GUI sends, and the lines that decide whether a GUI is ever
// left waiting are checked against it; the state is then left as a GUI
// leaves it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/commands.h"
#include "app/main_loop.h"
#include "engine/controller.h"
#include "test_state.h"

namespace {

using CommandOutcome = EngineTest;

struct Case {
  const char* line;
  Outcome outcome;
};

struct StateCase {
  const char* name;
  std::vector<std::string> setUp;  // lines that bring the engine to the state
  SearchState state;
  std::vector<Case> cases;
};

constexpr Outcome N = Outcome::NOW;
constexpr Outcome W = Outcome::WAIT;
constexpr Outcome E = Outcome::END;
constexpr Outcome R = Outcome::RESTART;
constexpr Outcome X = Outcome::REFUSE;

TEST_F(CommandOutcome, EachStateDecidesWhatACommandDoes) {
  const StateCase states[] = {
      {"idle",
       {"uci"},
       SearchState::IDLE,
       {{"stop", X}, {"ponderhit", X}, {"go depth 1", N}, {"position startpos", N}, {"e2e4", N}}},
      {"UCI go",
       {"uci", "position startpos", "go movetime 60000"},
       SearchState::THINKING,
       {{"isready", N},
        {"stop", N},
        {"go depth 1", W},
        {"position startpos moves e2e4", W},
        {"setoption name Hash value 8", W},
        {"setoption name MultiPV value 2", N},
        {"setoption name Threads value 2", N},
        {"ucinewgame", E},
        {"xboard", E},
        {"eval", N},
        {"perft 2", W},
        {"e2e4", X},
        {"ponderhit", X}}},
      {"UCI go ponder",
       {"uci", "position startpos", "go ponder wtime 60000 btime 60000"},
       SearchState::PONDERING,
       {{"ponderhit", N}, {"stop", N}, {"position startpos", W}, {"go depth 1", W}, {"bench", W}}},
      {"UCI go infinite",
       {"uci", "position startpos", "go infinite"},
       SearchState::ANALYSING,
       {{"stop", N}, {"ponderhit", X}, {"setoption name MultiPV value 3", N}, {"exit", X}}},
      {"xboard thinking",
       {"xboard", "protover 2", "new", "st 60", "e2e4"},
       SearchState::THINKING,
       {{"?", N},
        {"ping 1", W},
        {"go", N},
        {"level 40 5 0", W},
        {"memory 8", W},
        {"option Move Overhead=100", N},
        {"new", E},
        {"force", E},
        {"uci", E},
        {"time 1000", X},
        {"e7e5", X},
        {"fen", N}}},
      {"xboard analysis",
       {"xboard", "protover 2", "new", "post", "analyze"},
       SearchState::ANALYSING,
       {{"?", X},
        {"ping 2", N},
        {"e2e4", R},
        {"undo", R},
        {"setboard 8/8/8/8/8/8/8/K1k5 w - - 0 1", R},
        {"memory 8", R},
        {"option Move Overhead=200", N},
        {"force", N},
        {"level 40 5 0", N},
        {"perft 2", X},
        {"go", E},
        {"exit", N}}},
  };
  std::vector<std::string> printed;
  testEngine.out.Capture(&printed);
  for (const StateCase& s : states) {
    SCOPED_TRACE(s.name);
    for (const std::string& line : s.setUp) RunLine(testEngine, line);
    ASSERT_EQ(testEngine.controller.State(), s.state);
    for (const Case& c : s.cases) EXPECT_EQ(OutcomeOf(testEngine, c.line), c.outcome) << c.line;
    // Left as a GUI leaves it: stopped, or a new game.
    RunLine(testEngine,
            s.state == SearchState::ANALYSING && !testEngine.settings.uci ? "exit" : "stop");
    RunLine(testEngine, "new");
    EXPECT_EQ(testEngine.controller.State(), SearchState::IDLE);
  }
  testEngine.out.Capture(nullptr);
}

// A command that waits for the running search is done once that search
// has reported, and the commands behind it wait with it, but for stop,
// which ends the search at once; eval, which needs no wait of its own,
// then runs during the next search.
TEST_F(CommandOutcome, WaitingCommandsRunInOrderAfterTheSearch) {
  std::vector<std::string> printed;
  testEngine.out.Capture(&printed);
  for (const char* line : {"uci", "position startpos", "go movetime 60000",
                           "position startpos moves e2e4", "go movetime 60000", "eval", "stop"})
    RunLine(testEngine, line);
  // The first go's bestmove came, then the waiting position, go and eval
  // ran; the second go still searches.
  EXPECT_EQ(testEngine.controller.State(), SearchState::THINKING);
  RunLine(testEngine, "stop");
  testEngine.out.Capture(nullptr);
  std::vector<std::string> results;
  for (const std::string& line : printed)
    if (line.rfind("bestmove", 0) == 0 || line.rfind("Eval:", 0) == 0) results.push_back(line);
  ASSERT_EQ(results.size(), 3u);
  // eval waited behind the position and go: it came after the first
  // bestmove, on the position after e2e4, while the second go searched.
  EXPECT_EQ(results[0].rfind("bestmove", 0), 0u);
  EXPECT_EQ(results[1].rfind("Eval:", 0), 0u);
  EXPECT_EQ(results[2].rfind("bestmove", 0), 0u);
  EXPECT_EQ(testEngine.game.wtm, BLACK);
}

}  // namespace
