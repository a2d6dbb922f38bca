/*
 * Drops lines while muted, before taking the lock; otherwise captures them or writes and flushes
 * them whole.
 */
#include "base/console.h"

void Output::WriteLine(std::string_view line) {
  if (muted_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (captured_) {
    captured_->emplace_back(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stream_);
  std::fputc('\n', stream_);
  std::fflush(stream_);
}
