// Test helper: whether the position is exactly the one a snapshot holds.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/consistency.h"
#include "core/position.h"
#include "core/snapshot.h"

// Member by member, scratch above the current ply aside; then the whole
// consistency check.
inline ::testing::AssertionResult PositionIs(Position& pos, const PositionSnapshot& want) {
  const char* differs = PositionDifference(pos, want);
  if (differs) return ::testing::AssertionFailure() << "position changed: " << differs;
  std::string why;
  if (!PositionIsConsistent(pos, &why))
    return ::testing::AssertionFailure() << "inconsistent: " << why;
  return ::testing::AssertionSuccess();
}
