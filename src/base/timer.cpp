/*
 * Counts steady-clock ticks and scales them to microseconds; Stop freezes the end reading, which
 * ElapsedMicros otherwise refreshes on each call.
 */
#include "base/timer.h"

#include <chrono>

using Clock = std::chrono::steady_clock;

Timer::Timer() : frequency(static_cast<int64_t>(Clock::period::den / Clock::period::num)) {}

int64_t Timer::ReadCounter() {
  return static_cast<int64_t>(Clock::now().time_since_epoch().count());
}

void Timer::Start() {
  stopped = 0;
  startCount = ReadCounter();
}

void Timer::Stop() {
  stopped = 1;
  endCount = ReadCounter();
}

double Timer::MicrosSinceStart() const {
  // Microseconds per tick: at 1000000000 ticks per second f is 0.001, so 5000 ticks give 5.
  double f = 1000000.0 / static_cast<double>(frequency);
  return static_cast<double>(ReadCounter() - startCount.load()) * f;
}

double Timer::ElapsedMicros() {
  if (!stopped) endCount = ReadCounter();
  double f = 1000000.0 / static_cast<double>(frequency);
  startMicros = static_cast<double>(startCount) * f;
  endMicros = static_cast<double>(endCount) * f;
  return endMicros - startMicros;
}
