#include "search/tt.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__)
// Probes land anywhere in the block: on 2 MB pages one address translation
// covers what would take 512 small pages. The block is mapped with room to
// start on such a page and asks for them; the system may say no.
constexpr size_t LARGE_PAGE = size_t{2} << 20;
// The smallest page the system may have used instead.
constexpr size_t SMALL_PAGE = size_t{4} << 10;

size_t MappedBytes(size_t bytes) { return bytes + LARGE_PAGE; }
#endif

}  // namespace

// Zeroed memory is an empty table (stamp 0 is never live).
TranspositionTable::Slot* TranspositionTable::AllocateBlock(size_t slots, void*& base) {
#if defined(__linux__)
  base = mmap(nullptr, MappedBytes(BlockBytes(slots)), PROT_READ | PROT_WRITE,
              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  const uintptr_t start = (reinterpret_cast<uintptr_t>(base) + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
  madvise(reinterpret_cast<void*>(start), BlockBytes(slots), MADV_HUGEPAGE);
  return reinterpret_cast<Slot*>(start);
#else
  base = std::calloc(BlockBytes(slots), 1);
  return static_cast<Slot*>(base);
#endif
}

// Each page is touched once, at resize, so that the system's first touch of
// a page falls to no search and the engine's memory stays as it is from
// then on. Done once the old block is gone, so that the two are never both
// in memory.
void TranspositionTable::TouchBlock(Slot* block, size_t slots) {
#if defined(__linux__)
  // A write that leaves the byte as it is (entries may stand there already),
  // so the system maps the page at once for writing. Volatile, because a
  // compiler may drop a store of the value just read, or turn an atomic
  // "or 0" into a plain read: a read maps no page of its own.
  volatile unsigned char* bytes = reinterpret_cast<unsigned char*>(block);
  for (size_t offset = 0; offset < BlockBytes(slots); offset += SMALL_PAGE)
    bytes[offset] = bytes[offset];
#else
  (void)block;
  (void)slots;
#endif
}

void TranspositionTable::FreeBlock(void* base, size_t slots) {
  if (!base) return;
#if defined(__linux__)
  munmap(base, MappedBytes(BlockBytes(slots)));
#else
  (void)slots;
  std::free(base);
#endif
}

TranspositionTable::TranspositionTable(size_t entries) {
  // A machine that cannot give the block for the default size still gets
  // a working table, a smaller one.
  while (!Reserve(entries) && entries > ENTRIES_PER_MEGABYTE) entries /= 2;
}

TranspositionTable::~TranspositionTable() { FreeBlock(blockBase_, slotCount_); }

bool TranspositionTable::Reserve(size_t entries) {
  if (entries > std::numeric_limits<size_t>::max() / (MAX_LOAD_DIVISOR * 2 * sizeof(Slot)))
    return false;
  size_t slots = FRONT_SLOTS;
  while (slots < entries * MAX_LOAD_DIVISOR) slots *= 2;
  // The block there is already has that size: nothing to move.
  if (slots_ && slots == slotCount_) return true;
  void* base = nullptr;
  Slot* block = AllocateBlock(slots, base);
  if (!block) return false;
  Slot* old = slots_;
  void* oldBase = blockBase_;
  const size_t oldCount = slotCount_;
  // Entries that the new block has no room for are dropped, all of them:
  // a block kept large enough for them would hold the old size's memory
  // until some later resize, and every search starts on an emptied table.
  const bool keep = Size() <= slots / MAX_LOAD_DIVISOR;
  if (!keep) count_.store(0, std::memory_order_relaxed);
  const size_t oldUsed = keep ? used_ : 0;
  const unsigned oldStamp = stamp_;
  slots_ = block;
  filter_ = reinterpret_cast<std::atomic<uint64_t>*>(block + slots);
  blockBase_ = base;
  slotCount_ = slots;
  stamp_ = 1;
  touched_ = 0;
  size_t front = shared_ ? slots : FRONT_SLOTS;
  while (!FrontHolds(front, Size())) front *= 2;
  UseFront(front);
  for (size_t i = 0; i < oldUsed; i++) {
    Contents entry = Read(old[i]);
    if (StampOf(entry.data) != oldStamp) continue;
    size_t j = Home(entry.key);
    while (Stamp(slots_[j]) == stamp_) j = (j + 1) & mask_;
    entry.data = WithStamp(entry.data, stamp_);
    Put(slots_[j], entry);
  }
  RebuildFilter();
  FreeBlock(oldBase, oldCount);
  TouchBlock(slots_, slotCount_);
  return true;
}

void TranspositionTable::UseFront(size_t slots) {
  used_ = std::min(slots, slotCount_);
  mask_ = used_ - 1;
  shift_ = 64;
  for (size_t n = used_; n > 1; n /= 2) shift_--;
  touched_ = std::max(touched_, used_);
}

void TranspositionTable::Clear() {
  count_.store(0, std::memory_order_relaxed);
  if (stamp_ == STAMP_MAX) {
    // Every stamp has been used: the slots touched since the last restart
    // are zeroed, once in STAMP_MAX searches at most.
    std::memset(static_cast<void*>(slots_), 0, touched_ * sizeof(Slot));
    stamp_ = 1;
    touched_ = 0;
  } else {
    stamp_++;
  }
  UseFront(shared_ ? slotCount_ : FRONT_SLOTS);
  ClearFilter();
}

void TranspositionTable::SetShared(bool shared) {
  shared_ = shared;
  // An empty table takes its shape at once.
  if (Size() == 0) {
    UseFront(shared_ ? slotCount_ : FRONT_SLOTS);
    ClearFilter();
    return;
  }
  // Threads that share the table find every entry where it will stay.
  // Alone again, the table keeps the whole block until the next Clear.
  while (shared_ && used_ < slotCount_) Grow();
}

void TranspositionTable::ClearFilter() {
  std::memset(static_cast<void*>(filter_), 0, FilterWords(used_) * sizeof(uint64_t));
}

void TranspositionTable::RebuildFilter() {
  ClearFilter();
  for (size_t i = 0; i < used_; i++)
    if (Stamp(slots_[i]) == stamp_) FilterAdd(Read(slots_[i]).key);
}

void TranspositionTable::RenumberStamps() {
  for (size_t i = 0; i < touched_; i++) {
    Contents entry = Read(slots_[i]);
    entry.data = WithStamp(entry.data, StampOf(entry.data) == stamp_ ? 1 : 0);
    Put(slots_[i], entry);
  }
  stamp_ = 1;
}

void TranspositionTable::Place(Contents entry, unsigned oldStamp) {
  // A placed entry's run from its home holds only placed entries, so
  // taking an unplaced one out of the way never breaks a run.
  entry.data = WithStamp(entry.data, stamp_);
  FilterAdd(entry.key);
  for (size_t i = Home(entry.key);; i = (i + 1) & mask_) {
    Slot& slot = slots_[i];
    const unsigned stamp = Stamp(slot);
    if (stamp == stamp_) continue;
    if (stamp != oldStamp) {
      Put(slot, entry);
      return;
    }
    const Contents displaced = Read(slot);
    Put(slot, entry);
    entry = displaced;
    entry.data = WithStamp(entry.data, stamp_);
    FilterAdd(entry.key);
    i = Home(entry.key) - 1;  // the loop steps to its home
  }
}

void TranspositionTable::Grow() {
  if (stamp_ == STAMP_MAX) RenumberStamps();
  const unsigned oldStamp = stamp_;
  const size_t oldUsed = used_;
  stamp_++;
  UseFront(used_ * 2);
  ClearFilter();
  // From the top down: an entry's new home is about twice its old one, so
  // it mostly lands among slots already emptied of unplaced entries, and
  // both the reads and the writes run through the block in one direction.
  for (size_t i = oldUsed; i-- > 0;) {
    Slot& slot = slots_[i];
    if (Stamp(slot) != oldStamp) continue;
    const Contents entry = Read(slot);
    slot.data.store(0, std::memory_order_relaxed);
    Place(entry, oldStamp);
  }
}

// Insert and Write are kept out of the search: inlined there, their
// packing of the data word changed how registers were given out in the
// search's move loop, which cost more than the calls do.
[[gnu::noinline]] void TranspositionTable::Insert(uint64_t key, const HashEntry& entry,
                                                  unsigned* uncounted) {
  if (shared_) {
    InsertShared(key, Pack(entry, stamp_), uncounted);
    return;
  }
  const size_t count = Size();
  // Growing moves to the next stamp, which the new entry must carry.
  if (!FrontHolds(used_, count + 1) && used_ < slotCount_) Grow();
  size_t i = Home(key);
  while (Stamp(slots_[i]) == stamp_) i = (i + 1) & mask_;
  Put(slots_[i], Contents{key, Pack(entry, stamp_)});
  FilterAdd(key);
  count_.store(count + 1, std::memory_order_relaxed);
}

// The slot is claimed through its data word: of two threads that find it
// free, one takes it and the other goes on to the next. The key word comes
// after; until it does the slot matches no key and probes run past it.
// Relaxed order is enough throughout: a reader trusts a slot only when
// its two words agree, never because of what it read before.
void TranspositionTable::InsertShared(uint64_t key, uint64_t data, unsigned* uncounted) {
  for (size_t i = Home(key);; i = (i + 1) & mask_) {
    Slot& slot = slots_[i];
    uint64_t seen = slot.data.load(std::memory_order_relaxed);
    if (StampOf(seen) == stamp_) continue;
    if (!slot.data.compare_exchange_strong(seen, data, std::memory_order_relaxed)) continue;
    slot.check.store(key ^ data, std::memory_order_relaxed);
    break;
  }
  const uint64_t spread = key * KEY_SPREAD;
  FilterWord(spread).fetch_or(FilterBits(spread), std::memory_order_relaxed);
  if (uncounted == nullptr) {
    count_.fetch_add(1, std::memory_order_relaxed);
  } else if (++*uncounted == COUNT_BATCH) {
    AddCount(COUNT_BATCH);
    *uncounted = 0;
  }
}

// Shared, two threads writing one slot at once may leave it with the data
// of one and the key word of the other: the slot then matches no key, its
// entry is lost, and the key counts as new where it is next stored.
[[gnu::noinline]] void TranspositionTable::Write(const Probe& found, const HashEntry& entry) {
  Put(slots_[found.slot], Contents{found.key, Pack(entry, stamp_)});
}

int HashMegabytes(int requested) {
  if (requested < MIN_HASH_MEGABYTES) return MIN_HASH_MEGABYTES;
  if (requested > MAX_HASH_MEGABYTES) return MAX_HASH_MEGABYTES;
  return requested;
}

unsigned HashFull(uint64_t entries, int64_t limit, unsigned scale) {
  if (limit < 1) return 0;
  return static_cast<unsigned>(entries * scale / static_cast<uint64_t>(limit));
}
