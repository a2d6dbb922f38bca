#include "search/helper_pool.h"

HelperPool::~HelperPool() { Assign({}); }

void HelperPool::Assign(const std::vector<Worker*>& helpers) {
  std::vector<std::thread> ending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    helpers_ = helpers;
    // A thread whose index is beyond the helpers ends when woken.
    while (threads_.size() > helpers_.size()) {
      ending.push_back(std::move(threads_.back()));
      threads_.pop_back();
    }
  }
  changed_.notify_all();
  for (std::thread& thread : ending) thread.join();
  std::lock_guard<std::mutex> lock(mutex_);
  // A new thread starts from the step it was made at: the next StartAll
  // is its first search.
  while (threads_.size() < helpers_.size())
    threads_.emplace_back(&HelperPool::Run, this, threads_.size(), generation_);
}

void HelperPool::StartAll() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (helpers_.empty()) return;
    running_ = helpers_.size();
    generation_++;
  }
  changed_.notify_all();
}

void HelperPool::WaitAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return running_ == 0; });
}

void HelperPool::Run(size_t index, uint64_t seen) {
  for (;;) {
    Worker* helper;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return index >= helpers_.size() || generation_ != seen; });
      if (index >= helpers_.size()) return;
      seen = generation_;
      helper = helpers_[index];
    }
    search_(*helper);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      running_--;
    }
    changed_.notify_all();
  }
}
