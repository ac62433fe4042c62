/*
 * Hands out event records from reusable chunks and links them in raise order; Clear only rewinds,
 * so the next records overwrite the old ones.
 */
#include "platform/sim/events.h"

#include <algorithm>

namespace sim {

void* EventList::Allocate(size_t size) {
  // Rounds up to a multiple of 8 to keep the next record aligned: 20 becomes 24.
  size = (size + 7) & ~size_t{7};
  while (chunk_ < chunks_.size() && used_ + size > chunks_[chunk_].size) {
    ++chunk_;
    used_ = 0;
  }
  if (chunk_ == chunks_.size()) {
    // A record larger than the usual chunk gets a chunk of its own size.
    const size_t bytes = std::max(kChunkBytes, size);
    chunks_.push_back({std::make_unique<std::byte[]>(bytes), bytes});
    used_ = 0;
  }
  void* p = chunks_[chunk_].bytes.get() + used_;
  used_ += size;
  return p;
}

void EventList::Link(Entry* entry) {
  if (last_ != nullptr)
    last_->next = entry;
  else
    first_ = entry;
  last_ = entry;
}

void EventList::Clear() {
  chunk_ = 0;
  used_ = 0;
  first_ = last_ = nullptr;
}

}  // namespace sim
