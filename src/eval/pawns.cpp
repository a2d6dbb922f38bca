// Pawn structure: doubled and isolated files, passed pawns, and passed
// pawns that no enemy king can catch. Reads only the per-file pawn tables,
// never the board's pawns.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/position.h"
#include "eval/eval.h"
#include "eval/pawn_cache.h"
#include "eval/psq.h"
#include "eval/terms.h"

namespace {

constexpr int DOUBLED_OPN = 1, DOUBLED_END = 4;
constexpr int DOUBLED_ISOLATED_OPN = 15, DOUBLED_ISOLATED_END = 55;
constexpr int ISOLATED_OPN = 10, ISOLATED_END = 10;
// Per relative rank beyond the second: a passer gains in the endgame and
// costs a little in the opening, where it is a target.
constexpr int PASSED_STEP_OPN = 4, PASSED_STEP_END = 16;
constexpr int UNSTOPPABLE_STEP = 120, UNSTOPPABLE_BASE = 350;
// A pawn on its start rank saves a move with its double step.
constexpr int MAX_STEPS_TO_PROMOTE = 5;
constexpr int LAST_RANK = 7;

// Entries of the pawn tables by file, -1 and 8 included (they read as no pawn).
int MostAdvanced(Position& pos, int file, int side) { return pos.pawnMax[file + 1][side]; }
int LeastAdvanced(Position& pos, int file, int side) { return pos.pawnMin[file + 1][side]; }

}  // namespace

bool IsPassedFile(Position& pos, int file, int side) {
  if (file < 0 || file > 7) return false;
  int a = MostAdvanced(pos, file, side);
  int them = 1 - side;
  // An enemy pawn level with ours does not stop it: only ranks in front.
  for (int g = file - 1; g <= file + 1; g++)
    if (a < LAST_RANK - LeastAdvanced(pos, g, them)) return false;
  return true;
}

bool PassedPawnUnstoppable(Position& pos, int file, int steps, int us) {
  int them = 1 - us;
  int enemyKing = KingSquareOf(pos, them);
  if (enemyKing == NO_KING_SQUARE) return true;  // nothing can catch it
  int promotion = MakeSquare(file, us == WHITE ? LAST_RANK : 0);
  int limit = steps < MAX_STEPS_TO_PROMOTE ? steps : MAX_STEPS_TO_PROMOTE;
  // Our own king on the pawn's path costs the pawn a move.
  int ownKing = KingSquareOf(pos, us);
  if (ownKing != NO_KING_SQUARE && FileOf(ownKing) == file &&
      KingDistance(ownKing, promotion) <= limit)
    limit++;
  int d = KingDistance(enemyKing, promotion);
  if (us != pos.wtm) d--;  // the enemy king moves first
  return d > limit;
}

namespace {

PawnFileTerms ComputePawnFileTerms(Position& pos, int us) {
  struct {
    int opn, end;
    uint8_t passedFiles;
  } t{0, 0, 0};
  for (int f = 0; f < 8; f++) {
    int a = MostAdvanced(pos, f, us);
    if (a == 0) continue;
    bool doubled = a != LeastAdvanced(pos, f, us);
    // Charged once per file, however many pawns stand on it.
    if (MostAdvanced(pos, f - 1, us) != 0 || MostAdvanced(pos, f + 1, us) != 0) {
      if (doubled) {
        t.opn -= DOUBLED_OPN;
        t.end -= DOUBLED_END;
      }
    } else if (doubled) {
      t.opn -= DOUBLED_ISOLATED_OPN;
      t.end -= DOUBLED_ISOLATED_END;
    } else {
      t.opn -= ISOLATED_OPN;
      t.end -= ISOLATED_END;
    }
    if (!IsPassedFile(pos, f, us)) continue;
    t.opn -= (a - 1) * PASSED_STEP_OPN;
    t.end += (a - 1) * PASSED_STEP_END;
    t.passedFiles |= static_cast<uint8_t>(1u << f);
  }
  return {static_cast<int16_t>(t.opn), static_cast<int16_t>(t.end), t.passedFiles};
}

// The pawn files of both colours packed whole into a key: one byte per
// file and colour, the least advanced pawn's rank below and the most
// advanced one's above (each rank fits in 4 bits). Equal keys are equal
// tables, so a cached result is exactly what a computation would give.
// Every evaluation builds the key, so where the processor has vectors the
// tables' entries of files a..h, which lie in a row, are narrowed to bytes
// four at a time.
constexpr int MOST_ADVANCED_SHIFT = 4;
constexpr int KEY_CELLS = 2 * 8;
static_assert(sizeof(Position::pawnMin[0]) == 2 * sizeof(int), "a table's files lie in a row");

static_assert(sizeof(PawnKey) == KEY_CELLS, "a byte per file and colour");

#if defined(__SSE2__)
// The sixteen entries of files a..h as bytes, in their order.
__m128i TableBytes(const int (&table)[PAWN_FILES][2]) {
  const __m128i* row = reinterpret_cast<const __m128i*>(&table[1][0]);
  const __m128i words = _mm_packs_epi32(_mm_loadu_si128(row), _mm_loadu_si128(row + 1));
  const __m128i more = _mm_packs_epi32(_mm_loadu_si128(row + 2), _mm_loadu_si128(row + 3));
  return _mm_packus_epi16(words, more);
}

PawnKey PackedPawnTables(Position& pos) {
  // Ranks stay below 8, so the shift by 16-bit lanes keeps each byte's
  // nibble in its byte.
  const __m128i cells = _mm_or_si128(TableBytes(pos.pawnMin),
                                     _mm_slli_epi16(TableBytes(pos.pawnMax), MOST_ADVANCED_SHIFT));
  PawnKey key;
  std::memcpy(&key, &cells, sizeof key);
  return key;
}
#else
PawnKey PackedPawnTables(Position& pos) {
  const int* least = &pos.pawnMin[1][0];
  const int* most = &pos.pawnMax[1][0];
  uint8_t cells[KEY_CELLS];
  for (int i = 0; i < KEY_CELLS; i++)
    cells[i] = static_cast<uint8_t>(least[i] | most[i] << MOST_ADVANCED_SHIFT);
  PawnKey key;
  std::memcpy(&key, cells, sizeof key);
  return key;
}
#endif

const PawnCacheEntry& CachedPawnTerms(Position& pos, PawnCache& cache) {
  const PawnKey key = PackedPawnTables(pos);
  constexpr uint64_t SPREAD_LOW = 0x9E3779B97F4A7C15ULL, SPREAD_HIGH = 0xC2B2AE3D27D4EB4FULL;
  const size_t slot = static_cast<size_t>((key.low * SPREAD_LOW ^ key.high * SPREAD_HIGH) >>
                                          (64 - PawnCache::BITS));
  PawnCacheEntry& e = cache.entries[slot];
  if (!(e.key == key)) {
    e.key = key;
    e.terms[BLACK] = ComputePawnFileTerms(pos, BLACK);
    e.terms[WHITE] = ComputePawnFileTerms(pos, WHITE);
  }
  return e;
}

// The colour's pawn structure, its own sign.
TermSums PawnStructureTerm(Position& pos, int us, const PawnFileTerms& t) {
  int them = 1 - us;
  int dOpn = t.opn, dEnd = t.end;
  if (t.passedFiles != 0 && HasOnlyKingAndPawns(pos, them)) {
    for (int f = 0; f < 8; f++) {
      if (!(t.passedFiles & (1u << f))) continue;
      int a = MostAdvanced(pos, f, us);
      if (!PassedPawnUnstoppable(pos, f, LAST_RANK - a, us)) continue;
      int bonus = a * UNSTOPPABLE_STEP + UNSTOPPABLE_BASE;
      dOpn += bonus;
      dEnd += bonus;
    }
  }
  return {dOpn, dEnd};
}

}  // namespace

void PawnStructure(Position& pos, PawnCache& cache, int us) {
  const TermSums t = PawnStructureTerm(pos, us, CachedPawnTerms(pos, cache).terms[us]);
  AddForColour(pos.valOpn, us, t.opn);
  AddForColour(pos.valEnd, us, t.end);
}

TermSums PawnStructures(Position& pos, PawnCache& cache) {
  const PawnCacheEntry& e = CachedPawnTerms(pos, cache);
  const TermSums white = PawnStructureTerm(pos, WHITE, e.terms[WHITE]);
  const TermSums black = PawnStructureTerm(pos, BLACK, e.terms[BLACK]);
  return {white.opn - black.opn, white.end - black.end};
}
