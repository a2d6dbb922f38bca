// The transposition table: what the current search learnt about the
// positions it met, keyed by hashKey. Emptied at the start of every search.
// One search thread has it to itself, or, once SetShared(true) is called,
// several threads probe and store at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/types.h"

// Kind of a stored score, seen from the node that stored it.
constexpr unsigned BOUND_NONE = 0;
constexpr unsigned BOUND_EXACT = 1;
constexpr unsigned BOUND_UPPER = 2;  // failed low: the node is worth at most -score
constexpr unsigned BOUND_LOWER = 3;  // failed high: the node is worth at least -score

constexpr int HASH_DEPTH_MASK = 0x7F;  // the depth field holds 7 bits
constexpr unsigned BOUND_SHIFT = 7;    // the bound lies above it in a slot
constexpr unsigned BOUND_MASK = 3;

// One stored result. A value-initialised entry (HashEntry{}) is all zeroes.
struct HashEntry {
  int16_t score;  // negated: from the side that moved into the position
  Move move;      // to be tried first here; its score byte is kept as stored
  uint16_t depth : 7;
  uint16_t bound : 2;
};

// One entry per key; keys compare on all 64 bits. An open-addressing
// table in one block fixed at resize: a search never allocates, and
// emptying it for the next search touches no slot. While few entries are
// stored only the front of the block is used, so a sparse table stays
// within the caches; it spreads out as it fills.
//
// Shared, the table uses the whole block from the start, so that no entry
// ever moves while threads read it. A slot is two words, each read and
// written whole: the data (move, score, depth, bound, stamp) and the key
// XORed with the data. A reader that catches a slot half written sees a
// key that matches nothing, which is a miss: a probe never hands out
// another key's entry. A free slot is claimed by a compare-exchange of its
// data word, so two threads never fill the same slot.
class TranspositionTable {
 public:
  // What Find read of a key's slot: one copy, taken once, so that nothing a
  // caller does depends on reading a slot that another thread may be
  // writing. A miss is all zeroes (found false).
  struct Probe {
    HashEntry entry;
    uint64_t key;
    size_t slot;  // where the key sits, for Write
    bool found;
  };

  explicit TranspositionTable(size_t entries);
  ~TranspositionTable();
  TranspositionTable(const TranspositionTable&) = delete;
  TranspositionTable& operator=(const TranspositionTable&) = delete;

  // Room for at least `entries` entries. The entries present all stay when
  // the new block has room for them, else the table is emptied. False, with
  // the table as it was, when the memory cannot be had. Never while several
  // threads use the table.
  bool Reserve(size_t entries);
  // Removes every entry in O(1); the block stays. Never while several
  // threads use the table.
  void Clear();
  // Whether threads share the table: set between searches only, before any
  // other thread uses it. The entries present stay.
  void SetShared(bool shared);
  bool Shared() const { return shared_; }
  size_t Size() const { return count_.load(std::memory_order_relaxed); }
  // How many entries the block has room for.
  size_t Capacity() const { return slotCount_ / MAX_LOAD_DIVISOR; }

  // The entry stored under `key`, if any. Most keys looked up at the
  // horizon are absent, and the filter tells so without a read of the
  // block.
  Probe Find(uint64_t key) const {
    const uint64_t spread = key * KEY_SPREAD;
    if (!FilterMayHold(spread)) return Probe{};
    for (size_t i = static_cast<size_t>(spread >> shift_);; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      const uint64_t data = slot.data.load(std::memory_order_relaxed);
      if (StampOf(data) != stamp_) return Probe{};
      if ((slot.check.load(std::memory_order_relaxed) ^ data) == key)
        return Probe{Unpack(data), key, i, true};
    }
  }
  // Adds an absent key with `entry`; no limit applies here. Shared, two
  // threads adding the same key at once may both add it: Find then sees
  // the first. Shared, a thread that passes `uncounted` counts its own
  // inserts there and adds them to the table's count a batch at a time,
  // so that the count's cache line does not pass between the threads at
  // every insert; AddCount hands over what is left at the search's end.
  void Insert(uint64_t key, const HashEntry& entry, unsigned* uncounted = nullptr);
  void AddCount(unsigned inserts) { count_.fetch_add(inserts, std::memory_order_relaxed); }
  static constexpr unsigned COUNT_BATCH = 64;
  // Overwrites the entry that `found` (a hit of Find, since which no entry
  // was inserted unless the table is shared) read.
  void Write(const Probe& found, const HashEntry& entry);
  // Where the probe run of `key` starts: keys with homes close together
  // contend for the same slots.
  size_t Home(uint64_t key) const { return static_cast<size_t>((key * KEY_SPREAD) >> shift_); }
  // Reads the filter word and the slot of `key` into the cache ahead of its
  // probe.
  void Prefetch(uint64_t key) const {
#if defined(__GNUC__)
    const uint64_t spread = key * KEY_SPREAD;
    __builtin_prefetch(&FilterWord(spread));
    __builtin_prefetch(&slots_[spread >> shift_]);
#else
    (void)key;
#endif
  }

 private:
  // One slot: the data word and the key XORed with it. Zeroed memory is a
  // free slot (stamp 0 is never live).
  struct Slot {
    std::atomic<uint64_t> check;
    std::atomic<uint64_t> data;
  };
  static_assert(sizeof(Slot) == 16, "four slots to a cache line");
  static_assert(std::atomic<uint64_t>::is_always_lock_free, "a slot's words are plain moves");
  // A slot's contents, for moving entries while no other thread looks.
  struct Contents {
    uint64_t key;
    uint64_t data;
  };

  // At most one slot in two of the block is used, so probe runs stay short
  // and every run ends at a free slot.
  static constexpr size_t MAX_LOAD_DIVISOR = 2;
  // The part in use is filled to three slots in four before it doubles:
  // a search's entries then spread over fewer cache lines, more of which
  // stay in the caches, and probe runs are still short at that load.
  static constexpr size_t FRONT_LOAD_NUM = 3;
  static constexpr size_t FRONT_LOAD_DEN = 4;
  // Whether a front of `slots` slots may hold `entries` entries.
  static bool FrontHolds(size_t slots, size_t entries) {
    return entries * FRONT_LOAD_DEN <= slots * FRONT_LOAD_NUM;
  }
  // A search starts on this many slots at the front of the block.
  static constexpr size_t FRONT_SLOTS = size_t{1} << 15;

  // The data word: the move in the low 32 bits, the score above it, then
  // depth (7 bits), bound (2) and the search stamp (7) that says whether
  // the slot is in use.
  static constexpr unsigned SCORE_SHIFT = 32;
  static constexpr unsigned FIELDS_SHIFT = 48;
  static constexpr unsigned STAMP_SHIFT = FIELDS_SHIFT + BOUND_SHIFT + 2;
  static constexpr unsigned STAMP_MAX = 0x7F;
  static constexpr uint64_t STAMP_BITS = uint64_t{STAMP_MAX} << STAMP_SHIFT;
  static unsigned StampOf(uint64_t data) { return static_cast<unsigned>(data >> STAMP_SHIFT); }
  static uint64_t WithStamp(uint64_t data, unsigned stamp) {
    return (data & ~STAMP_BITS) | (uint64_t{stamp} << STAMP_SHIFT);
  }
  static uint64_t Pack(const HashEntry& entry, unsigned stamp) {
    return uint64_t{entry.move} | uint64_t{static_cast<uint16_t>(entry.score)} << SCORE_SHIFT |
           uint64_t{entry.depth} << FIELDS_SHIFT |
           uint64_t{entry.bound} << (FIELDS_SHIFT + BOUND_SHIFT) | uint64_t{stamp} << STAMP_SHIFT;
  }
  static HashEntry Unpack(uint64_t data) {
    HashEntry entry{};
    entry.move = static_cast<Move>(data);
    entry.score = static_cast<int16_t>(static_cast<uint16_t>(data >> SCORE_SHIFT));
    entry.depth = (data >> FIELDS_SHIFT) & HASH_DEPTH_MASK;
    entry.bound = (data >> (FIELDS_SHIFT + BOUND_SHIFT)) & BOUND_MASK;
    return entry;
  }
  static Contents Read(const Slot& slot) {
    const uint64_t data = slot.data.load(std::memory_order_relaxed);
    return Contents{slot.check.load(std::memory_order_relaxed) ^ data, data};
  }
  static void Put(Slot& slot, const Contents& contents) {
    slot.data.store(contents.data, std::memory_order_relaxed);
    slot.check.store(contents.key ^ contents.data, std::memory_order_relaxed);
  }
  static unsigned Stamp(const Slot& slot) {
    return StampOf(slot.data.load(std::memory_order_relaxed));
  }

  // Keys are spread by a multiplication, so that keys alike in their low
  // bits (made by hand, say) still find different homes.
  static constexpr uint64_t KEY_SPREAD = 0x9E3779B97F4A7C15ULL;

  // The filter: a word of bits for every SLOTS_PER_FILTER_WORD slots of the
  // part in use, with two bits set for every key stored. A key with either
  // of its bits clear is not in the table; the filter is a sixteenth of the
  // block's part in use, so it mostly stays within the caches while the
  // block does not. Its word is picked by the top bits of the spread key,
  // as the home is, and the two bits by lower ones.
  static constexpr size_t SLOTS_PER_FILTER_WORD = 16;
  static constexpr unsigned FILTER_SHIFT_EXTRA = 4;  // log2(SLOTS_PER_FILTER_WORD)
  static constexpr unsigned FILTER_BIT_SHIFT_A = 26;
  static constexpr unsigned FILTER_BIT_SHIFT_B = 32;
  static constexpr unsigned FILTER_BIT_MASK = 63;
  static size_t FilterWords(size_t slots) { return slots / SLOTS_PER_FILTER_WORD; }
  static uint64_t FilterBits(uint64_t spread) {
    return (uint64_t{1} << ((spread >> FILTER_BIT_SHIFT_A) & FILTER_BIT_MASK)) |
           (uint64_t{1} << ((spread >> FILTER_BIT_SHIFT_B) & FILTER_BIT_MASK));
  }
  std::atomic<uint64_t>& FilterWord(uint64_t spread) const {
    return filter_[spread >> (shift_ + FILTER_SHIFT_EXTRA)];
  }
  bool FilterMayHold(uint64_t spread) const {
    const uint64_t bits = FilterBits(spread);
    return (FilterWord(spread).load(std::memory_order_relaxed) & bits) == bits;
  }
  // Adds a key to the filter while no other thread looks.
  void FilterAdd(uint64_t key) const {
    const uint64_t spread = key * KEY_SPREAD;
    std::atomic<uint64_t>& word = FilterWord(spread);
    word.store(word.load(std::memory_order_relaxed) | FilterBits(spread),
               std::memory_order_relaxed);
  }
  // Empties the filter of the part in use.
  void ClearFilter();
  // Sets the filter of the part in use from the entries live there.
  void RebuildFilter();

  // Insert while other threads may probe and store.
  void InsertShared(uint64_t key, uint64_t data, unsigned* uncounted);
  // Doubles the part of the block in use, moving every entry to its place
  // in the larger part.
  void Grow();
  // Places an entry of the previous stamp's part by its new home, moving
  // entries not yet placed out of its way; each entry placed enters the
  // filter.
  void Place(Contents entry, unsigned oldStamp);
  // Restarts the stamps at 1: live slots get stamp 1, all others 0.
  void RenumberStamps();
  void UseFront(size_t slots);
  // The block and what to hand back to free it.
  // The block's bytes for `slots` slots: the slots, then the filter.
  static size_t BlockBytes(size_t slots) {
    return slots * sizeof(Slot) + FilterWords(slots) * sizeof(uint64_t);
  }
  static Slot* AllocateBlock(size_t slots, void*& base);
  static void FreeBlock(void* base, size_t slots);
  static void TouchBlock(Slot* block, size_t slots);

  Slot* slots_ = nullptr;
  std::atomic<uint64_t>* filter_ = nullptr;  // just past the slots, in the same block
  void* blockBase_ = nullptr;
  size_t slotCount_ = 0;  // the whole block, a power of two
  size_t used_ = 0;       // slots at the front in use, a power of two
  size_t mask_ = 0;       // used_ - 1
  unsigned shift_ = 64;   // 64 - log2(used_): the home is the product's top bits
  size_t touched_ = 0;    // the most slots used since the stamps restarted
  std::atomic<size_t> count_{0};
  unsigned stamp_ = 1;  // live slots carry this stamp
  bool shared_ = false;
};

constexpr int ENTRIES_PER_MEGABYTE = 15625;
constexpr int DEFAULT_HASH_MEGABYTES = 64;
constexpr int DEFAULT_ENTRY_LIMIT = DEFAULT_HASH_MEGABYTES * ENTRIES_PER_MEGABYTE;
// Sizes asked for are held to this range. Below one megabyte the table
// would hold nothing and its fullness would be a division by zero. Above
// the ceiling the block alone would run into gigabytes: 1024 is also the
// largest size the engine advertises.
constexpr int MIN_HASH_MEGABYTES = 1;
constexpr int MAX_HASH_MEGABYTES = 1024;

// The size ResizeHash makes of a request.
int HashMegabytes(int requested);

// How full a table of `limit` entries holding `entries` is, in parts of
// `scale` (100: per cent, 1000: per mille), rounded down; 0 when limit < 1.
unsigned HashFull(uint64_t entries, int64_t limit, unsigned scale);
