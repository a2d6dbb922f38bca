/*
 * Pins Zobrist keys to exact 64-bit values.
 */
#include <gtest/gtest.h>

#include "core/zobrist.h"
#include "engine/session.h"
#include "test_state.h"

using Keys = EngineTest;

TEST_F(Keys, InitialPositionKey) {
  NewGame(testEngine, w, pos);
  EXPECT_EQ(pos.hashKey, 0x94984026b52ec8f6ULL);
  // A raw table entry, independent of how keys are combined.
  EXPECT_EQ(pieceKeys[0], 0xd091bb5c22ae9ef6ULL);
}
