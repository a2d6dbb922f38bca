/*
 * Creates the main worker and grows or shrinks the helpers, all on one shared search state.
 */
#include "engine/state.h"

EngineState::EngineState() : main_(std::make_unique<Worker>(shared)) {
  main_->helperPool = &helperPool_;
}

void EngineState::SetHelpers(int count) {
  while (static_cast<int>(helpers_.size()) < count) {
    helpers_.push_back(std::make_unique<Worker>(shared));
    // Read after the push, so the first helper gets index 1.
    helpers_.back()->helperIndex = static_cast<unsigned>(helpers_.size());
  }
  // These are non-owning pointers, so the list drops surplus helpers before the resize destroys
  // them.
  main_->helpers.clear();
  for (int i = 0; i < count; i++) main_->helpers.push_back(helpers_[static_cast<size_t>(i)].get());
  // Threads first: a helper's thread ends before its worker goes.
  helperPool_.Assign(main_->helpers);
  helpers_.resize(static_cast<size_t>(count));
}
