// Test helper: what differs between the position now and a snapshot of it.
#pragma once

#include <string>

#include "core/position.h"
#include "core/snapshot.h"

// The first member in which the position differs from s, "" if none.
inline std::string DifferenceText(const Position& pos, const PositionSnapshot& s) {
  const char* what = PositionDifference(pos, s);
  return what ? what : "";
}
