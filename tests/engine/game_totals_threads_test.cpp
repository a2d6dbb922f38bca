// The game's totals after a game at the console: the node count and the
// speed count what every search thread searched, as the thinking lines
// do, not what the main thread alone searched.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "engine/controller.h"
#include "test_state.h"

namespace {

struct Figures {
  uint64_t lastLineNodes = 0;  // the nodes column of the last thinking line
  uint64_t mainNodes = 0;      // the statistics' "( nodes = N": the main thread's
  uint64_t total = 0;          // "( Total node count: N"
  int totals = 0;              // how many total lines came
};

// The console's thinking line: depth, score, time, nodes, then the moves.
uint64_t ThinkingLineNodes(const std::string& line) {
  std::istringstream words(line);
  int depth = 0, score = 0, time = 0;
  uint64_t nodes = 0;
  if (!(words >> depth >> score >> time >> nodes)) return 0;
  return nodes;
}

Figures Read(const std::vector<std::string>& printed) {
  Figures f;
  const std::string mainPrefix = "( nodes = ", totalPrefix = "( Total node count: ";
  for (const std::string& line : printed) {
    if (line.rfind(mainPrefix, 0) == 0) {
      f.mainNodes = std::stoull(line.substr(mainPrefix.size()));
    } else if (line.rfind(totalPrefix, 0) == 0) {
      f.total = std::stoull(line.substr(totalPrefix.size()));
      f.totals++;
    } else if (!line.empty() && line[0] >= '1' && line[0] <= '9') {
      if (uint64_t nodes = ThinkingLineNodes(line)) f.lastLineNodes = nodes;
    }
  }
  return f;
}

using GameTotals = EngineTest;

TEST_F(GameTotals, CountEveryThreadsNodes) {
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    std::vector<std::string> printed;
    testEngine.out.Capture(&printed);
    for (const std::string& line : {std::string("cores ") + std::to_string(threads),
                                    std::string("new"), std::string("sd 7"), std::string("e2e4")})
      RunLine(testEngine, line);
    testEngine.controller.AwaitEnd();
    RunLine(testEngine, "new");
    testEngine.out.Capture(nullptr);
    const Figures f = Read(printed);
    ASSERT_EQ(f.totals, 2);  // the empty game's, then this one's
    ASSERT_GT(f.mainNodes, 0u);
    ASSERT_GT(f.lastLineNodes, 0u);
    // The last line counted every thread while the search still ran.
    EXPECT_GE(f.total, f.lastLineNodes);
    if (threads == 1)
      EXPECT_EQ(f.total, f.mainNodes);
    else
      EXPECT_GT(f.total, f.mainNodes);
  }
}

}  // namespace
