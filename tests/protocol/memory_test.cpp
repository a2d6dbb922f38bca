#include <gtest/gtest.h>

#include <string>

#include "protocol/xboard.h"
#include "search/shared.h"
#include "test_state.h"

namespace {

using MemoryCommand = EngineTest;

TEST_F(MemoryCommand, FirstWordIsTheSizeInMegabytes) {
  struct Case {
    const char* argument;
    int entryLimit;
  };
  const Case cases[] = {
      {" 1", 15625},
      {" 2", 31250},
      {" 3 17", 46875},   // only the first word counts
      {" 7abc", 109375},  // read as far as it is a number
      {"\t128", 2000000},
      {" 64", 1000000},
      {" 0", 15625},  // held to the smallest size
      {" -5", 15625},
      {"", 15625},  // no number reads as 0
      {" abc", 15625},
      {" 100000000", 16000000},  // held to the largest size
      {" 99999999999999999999", 16000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    CmdMemory(testEngine, c.argument);
    EXPECT_EQ(testEngine.shared.entryLimit, c.entryLimit);
    EXPECT_GE(testEngine.shared.table.Capacity(), static_cast<size_t>(c.entryLimit));
  }
  ResizeHash(testEngine.shared, DEFAULT_HASH_MEGABYTES);
}

}  // namespace
