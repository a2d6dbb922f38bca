/*
 * Runs short tables of text through ReadInt and ReadDouble, which read a leading number, ignore
 * what follows it and give 0 when there is none.
 */
#include "protocol/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(ReadInt, ReadsAsFarAsItCanAndClamps) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {" 42", 42},
      {"\t-7x", -7},
      {"+5", 5},
      {"", 0},
      {"abc", 0},
      {"12 34", 12},
      {"3000000000", INT_MAX},
      {"-3000000000", INT_MIN},
      {"99999999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadInt(c.text), c.value) << c.text;
}

TEST(ReadDouble, ReadsAsFarAsItCanAndNeverGivesNaN) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"2.5", 2.5}, {" -0.1x", -0.1}, {"", 0},       {"abc", 0},
      {"nan", 0},   {"-NaN(1)", 0},   {"1e3", 1000},
  };
  // A NaN result would fail the two rows that expect 0, since NaN compares unequal to everything,
  // itself included.
  for (const auto& c : cases) EXPECT_EQ(ReadDouble(c.text), c.value) << c.text;
  // Infinity stays: an endless clock, which ?, stop and the end of input still end.
  EXPECT_EQ(ReadDouble("1e400"), HUGE_VAL);
}

}  // namespace
