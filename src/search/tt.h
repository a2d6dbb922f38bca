// The transposition table: what the current search learnt about the
// positions it met, keyed by hashKey. Emptied at the start of every search;
// only the search thread probes and stores, and only while `busy` is set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"

struct Position;
struct Worker;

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
class TranspositionTable {
 public:
  // One slot: the key, the move, the score and a word holding the depth,
  // the bound and the search stamp that says whether the slot is in use.
  struct Slot {
    uint64_t key;
    Move move;
    int16_t score;
    uint16_t meta;
  };

  explicit TranspositionTable(size_t entries);
  ~TranspositionTable();
  TranspositionTable(const TranspositionTable&) = delete;
  TranspositionTable& operator=(const TranspositionTable&) = delete;

  // Room for at least `entries` entries (and for every entry present, which
  // all stay). False, with the table as it was, when the memory cannot be
  // had.
  bool Reserve(size_t entries);
  // Removes every entry in O(1); the block stays.
  void Clear();
  size_t Size() const { return count_; }
  // How many entries the block has room for.
  size_t Capacity() const { return slotCount_ / MAX_LOAD_DIVISOR; }

  // The slot holding `key`, or null. Most keys looked up at the horizon
  // are absent, and the filter tells so without a read of the block.
  Slot* Find(uint64_t key) {
    const uint64_t spread = key * KEY_SPREAD;
    if (!FilterMayHold(spread)) return nullptr;
    for (size_t i = static_cast<size_t>(spread >> shift_);; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (Stamp(slot) != stamp_) return nullptr;
      if (slot.key == key) return &slot;
    }
  }
  // Adds an absent key with `entry`; no limit applies here.
  void Insert(uint64_t key, const HashEntry& entry);
  // The entry a slot holds, and a slot set to hold an entry.
  static HashEntry Entry(const Slot& slot);
  void Write(Slot& slot, const HashEntry& entry) const;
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
  static constexpr unsigned STAMP_SHIFT = 9;  // above depth (7 bits) and bound (2)
  static constexpr unsigned STAMP_MAX = 0x7F;
  static constexpr uint16_t FIELDS_MASK = (1u << STAMP_SHIFT) - 1;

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
  uint64_t& FilterWord(uint64_t spread) const {
    return filter_[spread >> (shift_ + FILTER_SHIFT_EXTRA)];
  }
  bool FilterMayHold(uint64_t spread) const {
    const uint64_t bits = FilterBits(spread);
    return (FilterWord(spread) & bits) == bits;
  }
  void FilterAdd(uint64_t key) const {
    const uint64_t spread = key * KEY_SPREAD;
    FilterWord(spread) |= FilterBits(spread);
  }
  // Empties the filter of the part in use.
  void ClearFilter();
  // Sets the filter of the part in use from the entries live there.
  void RebuildFilter();

  static unsigned Stamp(const Slot& slot) { return slot.meta >> STAMP_SHIFT; }
  size_t Home(uint64_t key) const { return static_cast<size_t>((key * KEY_SPREAD) >> shift_); }
  static uint16_t Meta(const HashEntry& entry, unsigned stamp);
  // Doubles the part of the block in use, moving every entry to its place
  // in the larger part.
  void Grow();
  // Places an entry of the previous stamp's part by its new home, moving
  // entries not yet placed out of its way; each entry placed enters the
  // filter.
  void Place(Slot entry, unsigned oldStamp);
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
  uint64_t* filter_ = nullptr;  // just past the slots, in the same block
  void* blockBase_ = nullptr;
  size_t slotCount_ = 0;  // the whole block, a power of two
  size_t used_ = 0;       // slots at the front in use, a power of two
  size_t mask_ = 0;       // used_ - 1
  unsigned shift_ = 64;   // 64 - log2(used_): the home is the product's top bits
  size_t touched_ = 0;    // the most slots used since the stamps restarted
  size_t count_ = 0;
  unsigned stamp_ = 1;  // live slots carry this stamp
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

extern TranspositionTable hashTable;
// The most entries a search may create; never below ENTRIES_PER_MEGABYTE.
extern int entryLimit;

// Removes every entry; the block stays.
void ClearHash();
// Gives the table a new size in megabytes, held to MIN..MAX_HASH_MEGABYTES;
// the entries present stay, even beyond a smaller limit (which then only
// stops insertions). Both protocol handlers call this, never while a search
// runs; it holds `busy` while it moves the entries. If the block for a size
// cannot be had, the size is halved until it can.
void ResizeHash(int megabytes);
// The size ResizeHash makes of a request.
int HashMegabytes(int requested);
// Makes room for at least `entries` entries. False, with the table as it
// was, when the memory cannot be had.
bool ReserveHashEntries(size_t entries);
// The number of entries stored.
size_t HashCount();
// Reads the slot of a position's key ahead of its probe.
void PrefetchHash(uint64_t key);

// Looks up the current position. True: the node is done and returns
// -entry.score. found (passed in false) is set when the entry's move may be
// tried first; entry then holds a copy of the stored entry.
bool ProbeHash(Worker& w, int depth, int16_t alpha, int16_t beta, HashEntry& entry, bool& found);
// Records the result of the current position's move loop. best is the final
// alpha; move is the cutting move when cutoff is set, otherwise the first
// move the node handed out. found is the probe's flag as the move picker
// left it.
void StoreHash(Worker& w, int depth, int16_t origAlpha, int16_t best, int16_t beta,
               int movesSearched, bool found, bool cutoff, Move move);

// How full a table of `limit` entries holding `entries` is, in parts of
// `scale` (100: per cent, 1000: per mille), rounded down; 0 when limit < 1.
unsigned HashFull(uint64_t entries, int64_t limit, unsigned scale);
// The same for the table as it stands: the console's "hash full" per cent
// and the UCI hashfull per mille.
unsigned HashFullPercent();
unsigned HashFullPermille();
