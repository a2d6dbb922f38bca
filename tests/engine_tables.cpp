// Every test binary builds the engine's start-up tables before its first
// test, as main does before anything else runs.
#include <gtest/gtest.h>

#include "engine/session.h"

namespace {

class EngineTables : public ::testing::Environment {
 public:
  void SetUp() override { InitEngineTables(); }
};

const auto* const engineTables = ::testing::AddGlobalTestEnvironment(new EngineTables);

}  // namespace
