#include "protocol/numbers.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

int ReadInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) i++;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
    value = value * 10 + (text[i] - '0');
    if (value > limit) {
      value = limit;
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

double ReadDouble(const std::string& text) {
  // "nan" is a number to the C library, and a NaN clock compares false with
  // every limit: the search it times would never stop for time, nor would
  // the searches after it until the setting came again.
  double value = std::atof(text.c_str());
  return std::isnan(value) ? 0 : value;
}
