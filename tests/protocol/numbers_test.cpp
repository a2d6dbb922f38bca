#include "protocol/numbers.h"

#include <gtest/gtest.h>

#include <climits>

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

}  // namespace
