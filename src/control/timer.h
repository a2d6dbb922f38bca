// A stopwatch in microseconds over the system's monotonic clock.
#pragma once

#include <cstdint>

class Timer {
 public:
  Timer();
  void Start();
  void Stop();
  // Time since Start; after Stop, the same value on every call. Before the
  // first Start, the time since the clock's origin.
  double ElapsedMicros();

 private:
  static int64_t ReadCounter();

  double startMicros = 0;
  double endMicros = 0;
  int stopped = 0;
  int64_t frequency;  // counter ticks per second
  int64_t startCount = 0;
  int64_t endCount = 0;
};
