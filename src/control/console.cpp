/*
 * One lock covers text, newline and flush, so lines from different threads never interleave.
 */
#include "control/console.h"

#include <cstdio>
#include <mutex>

static std::mutex outputMutex;

void WriteLine(std::string_view line) {
  std::lock_guard<std::mutex> lock(outputMutex);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
