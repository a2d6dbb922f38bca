// The one way out to the GUI: an engine's output. Every thread of the
// engine writes through its engine's one Output; each call writes one whole
// line and flushes it, so lines never interleave.
#pragma once

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class Output {
 public:
  explicit Output(std::FILE* stream = stdout) : stream_(stream) {}
  void WriteLine(std::string_view line);
  // While muted, lines are dropped (the benchmark's searches print nothing).
  void SetMuted(bool muted) { muted_ = muted; }
  // Lines go to captured instead of the stream (for tests); nullptr: back
  // to the stream. Set while nothing writes.
  void Capture(std::vector<std::string>* captured) { captured_ = captured; }

 private:
  std::mutex mutex_;
  std::atomic<bool> muted_{false};
  std::FILE* stream_;
  std::vector<std::string>* captured_ = nullptr;
};
