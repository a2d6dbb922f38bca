// The pawn-structure cache: what the pawn files give each colour, kept by
// the files' layout. Each search thread has its own, so that a key and the
// terms stored with it are always read together.
#pragma once

#include <cstdint>

// What the pawn files alone give a colour: the charges and the passers'
// rank bonus, and which files hold a passer (for the unstoppable test,
// which also reads the kings and the side to move). Eight files' charges
// and bonuses stay far inside 16 bits, and a small entry keeps more of the
// cache near the processor.
struct PawnFileTerms {
  int16_t opn, end;
  uint8_t passedFiles;
};

// The pawn files of both colours packed whole: a byte per file and colour.
struct PawnKey {
  uint64_t low, high;  // the empty entry's 0, 0 is no real key
  bool operator==(const PawnKey& other) const { return low == other.low && high == other.high; }
};

struct PawnCacheEntry {
  PawnKey key;
  PawnFileTerms terms[2];
};

struct PawnCache {
  static constexpr int BITS = 12;
  PawnCacheEntry entries[1 << BITS];
};
