// A stopwatch in microseconds over the system's monotonic clock.
#pragma once

#include <atomic>
#include <cstdint>

class Timer {
 public:
  Timer();
  void Start();
  void Stop();
  // Time since Start; after Stop, the same value on every call. Before the
  // first Start, the time since the clock's origin.
  double ElapsedMicros();
  // The time since Start, read without touching the timer's fields: safe
  // from another thread while the owner keeps reading ElapsedMicros.
  double MicrosSinceStart() const;

 private:
  static int64_t ReadCounter();

  double startMicros = 0;
  double endMicros = 0;
  int stopped = 0;
  int64_t frequency;                   // counter ticks per second
  std::atomic<int64_t> startCount{0};  // read by MicrosSinceStart from any thread
  int64_t endCount = 0;
};
