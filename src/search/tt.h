// The transposition table: what the current search learnt about the
// positions it met, keyed by hashKey. Emptied at the start of every search;
// only the search thread probes and stores, and only while `busy` is set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "core/types.h"

// Kind of a stored score, seen from the node that stored it.
constexpr unsigned BOUND_NONE = 0;
constexpr unsigned BOUND_EXACT = 1;
constexpr unsigned BOUND_UPPER = 2;  // failed low: the node is worth at most -score
constexpr unsigned BOUND_LOWER = 3;  // failed high: the node is worth at least -score

constexpr int HASH_DEPTH_MASK = 0x7F;  // the depth field holds 7 bits

// One stored result. A value-initialised entry (HashEntry{}) is all zeroes.
struct HashEntry {
  int16_t score;  // negated: from the side that moved into the position
  Move move;      // to be tried first here; its score byte is kept as stored
  uint16_t depth : 7;
  uint16_t bound : 2;
};

// One entry per key; keys compare on all 64 bits.
using TranspositionTable = std::unordered_map<uint64_t, HashEntry>;

constexpr int ENTRIES_PER_MEGABYTE = 15625;
constexpr int DEFAULT_HASH_MEGABYTES = 64;
constexpr int DEFAULT_ENTRY_LIMIT = DEFAULT_HASH_MEGABYTES * ENTRIES_PER_MEGABYTE;
// Sizes asked for are held to this range. Below one megabyte the table
// would hold nothing and its fullness would be a division by zero. Above
// the ceiling the bucket array alone, reserved up front, would run into
// gigabytes: 1024 is also the largest size the engine advertises.
constexpr int MIN_HASH_MEGABYTES = 1;
constexpr int MAX_HASH_MEGABYTES = 1024;

extern TranspositionTable hashTable;
// The most entries a search may create; never below ENTRIES_PER_MEGABYTE.
extern int entryLimit;

// Per-search statistics, zeroed when a search starts. Every probe that finds
// its key (while `stop` is clear) counts hashProbes and exactly one of
// hashCutoffs and hashHits.
extern uint64_t hashProbes;
extern uint64_t hashCutoffs;  // the stored result ended the node
extern uint64_t hashHits;     // it only offered its move

// Removes every entry; the buckets stay.
void ClearHash();
// Gives the table a new size in megabytes, held to MIN..MAX_HASH_MEGABYTES;
// the entries present stay, even beyond a smaller limit (which then only
// stops insertions). Both protocol handlers call this, never while a search
// runs; it holds `busy` while it rehashes. If the buckets for a size cannot
// be had, the size is halved until they can.
void ResizeHash(int megabytes);
// The size ResizeHash makes of a request.
int HashMegabytes(int requested);
// Makes room for at least `buckets` buckets. False, with the table as it
// was, when the memory cannot be had.
bool ReserveHashBuckets(size_t buckets);

// Looks up the current position. True: the node is done and returns
// -entry.score. found (passed in false) is set when the entry's move may be
// tried first; entry then holds a copy of the stored entry.
bool ProbeHash(int depth, int16_t alpha, int16_t beta, HashEntry& entry, bool& found);
// Records the result of the current position's move loop. best is the final
// alpha; move is the cutting move when cutoff is set, otherwise the first
// move the node handed out. found is the probe's flag as the move picker
// left it.
void StoreHash(int depth, int16_t origAlpha, int16_t best, int16_t beta, int movesSearched,
               bool found, bool cutoff, Move move);

// How full a table of `limit` entries holding `entries` is, in parts of
// `scale` (100: per cent, 1000: per mille), rounded down; 0 when limit < 1.
unsigned HashFull(uint64_t entries, int64_t limit, unsigned scale);
// The same for the table as it stands: the console's "hash full" per cent
// and the UCI hashfull per mille.
unsigned HashFullPercent();
unsigned HashFullPermille();
