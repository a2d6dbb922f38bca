// The helper threads of a search: one per helper worker, made once and
// kept between searches, waiting for the main worker to start them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

struct Worker;

class HelperPool {
 public:
  using Search = void (*)(Worker& helper);
  // Each helper's thread runs search once per StartAll.
  explicit HelperPool(Search search) : search_(search) {}
  HelperPool(const HelperPool&) = delete;
  HelperPool& operator=(const HelperPool&) = delete;
  // Ends every thread.
  ~HelperPool();
  // The helpers to run, one thread each: threads are made for helpers
  // beyond the ones there were, and ended for those no longer named.
  // Between searches only.
  void Assign(const std::vector<Worker*>& helpers);
  // Every helper starts its search of the root it was given.
  void StartAll();
  // Returns once every helper has ended its search; the caller has raised
  // the search's stop.
  void WaitAll();

 private:
  void Run(size_t index, uint64_t seen);

  const Search search_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Worker*> helpers_;
  std::vector<std::thread> threads_;
  // Raised by StartAll: each thread runs one search per step.
  uint64_t generation_ = 0;
  // Helpers whose search has not ended yet.
  size_t running_ = 0;
};
