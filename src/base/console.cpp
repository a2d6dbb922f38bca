#include "base/console.h"

#include <atomic>
#include <cstdio>
#include <mutex>

static std::mutex outputMutex;
static std::atomic<bool> outputMuted{false};

void WriteLine(std::string_view line) {
  if (outputMuted) return;
  std::lock_guard<std::mutex> lock(outputMutex);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void SetOutputMuted(bool muted) { outputMuted = muted; }
