// The state a unit test works on: an engine of its own, made for that test
// and gone after it, whose main worker's position is the one the test sets
// up and searches. Nothing one test leaves behind (settings, limits, the
// table, the game) reaches another, so the tests pass in any order.
#pragma once

#include <gtest/gtest.h>

#include "core/position.h"
#include "engine/engine.h"
#include "protocol/report.h"
#include "search/worker.h"

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { w.listener = &testReport; }

  Engine testEngine;
  Worker& w = testEngine.MainWorker();
  Position& pos = w.pos;
  // The engine reports as the program does.
  ProtocolReport testReport{testEngine.shared, testEngine.out};
};

// The same for a test run once per parameter.
template <typename T>
class EngineTestWithParam : public EngineTest, public ::testing::WithParamInterface<T> {};
