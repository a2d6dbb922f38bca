// King safety, in the opening sum only: a king left in the centre, a
// king without cover in front of it, and enemy pieces close to it. Only
// counted while the enemy has more than a rook and a minor piece.
#include <array>

#include "core/position.h"
#include "eval/psq.h"
#include "eval/terms.h"

namespace {

constexpr int CENTRAL_KING = -75;
// Weight minus pieces of an enemy too weak to attack: a rook and a minor
// piece make 7, a queen alone 10.
constexpr int HARMLESS_WEIGHT = 7;
constexpr int SHELTER_DIVISOR = 3;
constexpr int NEAR_DISTANCE = 3;  // attackers closer than this count in full
constexpr int ATTACK_FACTOR = 30;
constexpr int WORST_SHELTER = 7;
constexpr int FILE_A = 0, FILE_D = 3, FILE_E = 4, FILE_H = 7;

uint8_t CastlingRightsOf(Position& pos, int colour) {
  uint8_t rights = pos.stateStack[pos.ply].castling;
  return colour == WHITE ? rights & (CASTLE_WK | CASTLE_WQ) : rights & (CASTLE_BK | CASTLE_BQ);
}

// ---------------------------------------------------------------------------
// Attackers. Every evaluation walks the enemy's pieces, and most stand far
// from the king, so the walk does no more than add a table entry per piece:
// where the piece stands against the king (by the 0x88 difference of the
// squares) picks a row, its code the entry.

// Rows of the attack table, as offsets into it.
constexpr int CODES = 16;  // piece codes 0 .. 13, rounded up
constexpr uint8_t OUT_OF_REACH = 0, AT_THE_EDGE = CODES, INSIDE = 2 * CODES;

// KingDistance as the row it puts a piece in. A piece square minus a king
// square runs from -0x77 (the king on h8) to 0xFF (a square's largest
// value); differences of 120 and beyond are no two board squares and read as
// far, as KingDistance reads them.
constexpr int REACH_OFFSET = SQ_H8;
constexpr int REACH_ENTRIES = REACH_OFFSET + 0xFF + 1;
constexpr std::array<uint8_t, REACH_ENTRIES> REACH = [] {
  std::array<uint8_t, REACH_ENTRIES> reach{};
  for (int i = 0; i < REACH_ENTRIES; i++) {
    const int difference = i < REACH_OFFSET ? REACH_OFFSET - i : i - REACH_OFFSET;
    const int dist =
        difference < KING_DISTANCE_ENTRIES ? KingDistanceOfDifference(difference) : FAR_DISTANCE;
    reach[i] = dist > NEAR_DISTANCE ? OUT_OF_REACH : dist == NEAR_DISTANCE ? AT_THE_EDGE : INSIDE;
  }
  return reach;
}();

// An entry counts the attacker above ATTACKER_SHIFT and its weight below:
// at most 33 attackers of weight 2 each fit below.
constexpr int ATTACKER_SHIFT = 8;
constexpr unsigned ATTACKER = 1u << ATTACKER_SHIFT;
constexpr unsigned WEIGHT_MASK = ATTACKER - 1;
constexpr std::array<uint16_t, 3 * CODES> ATTACK = [] {
  std::array<uint16_t, 3 * CODES> attack{};
  for (int code = 0; code < CODES; code++) {
    // Any piece on the zone's edge weighs 1; inside it, a minor piece 1 and
    // a major piece 2.
    const PieceType type = TypeOf(static_cast<PieceCode>(code));
    attack[AT_THE_EDGE + code] = ATTACKER + 1;
    attack[INSIDE + code] = static_cast<uint16_t>(ATTACKER + (type == BISHOP || type == KNIGHT ? 1
                                                              : type == QUEEN || type == ROOK  ? 2
                                                                                              : 0));
  }
  return attack;
}();

// By the king's bit number: the squares close enough to it to put a piece
// in a row that counts.
constexpr std::array<Bitboard, BOARD_SQUARES> ZONE = [] {
  std::array<Bitboard, BOARD_SQUARES> zone{};
  for (int k = 0; k < BOARD_SQUARES; k++)
    for (int t = 0; t < BOARD_SQUARES; t++)
      if (REACH[REACH_OFFSET + SquareOfBit(t) - SquareOfBit(k)] != OUT_OF_REACH)
        zone[k] |= Bitboard{1} << t;
  return zone;
}();

// Weight of the enemy's pieces near our king (pawns not counted), squared
// into a penalty; a lone attacker counts half.
int AttackPenalty(Position& pos, int kingSq, int them) {
  const uint8_t* reach = REACH.data() + REACH_OFFSET - kingSq;
  // The enemy's listed pieces other than its king: a piece beyond its
  // list's capacity (entry 0) is not one of them, and without a king of
  // theirs at the king entry that entry holds a piece, which counts. Only
  // those close to our king add anything, and they are found from the
  // occupied squares, in no particular order: the sum is the same.
  const int theirKing = KingSquareOf(pos, them);
  Bitboard near = ZONE[BitIndex(kingSq)] & pos.occupancy[them];
  if (theirKing != NO_KING_SQUARE) near &= ~SquareBit(theirKing);
  unsigned sum = 0;
  for (; near != 0; near &= near - 1) {
    const Square sq = LowestSquare(near);
    const PieceCode code = pos.board[sq];
    if (IsPawn(code) || pos.squareEntry[sq] == 0) continue;
    sum += ATTACK[reach[sq] + code];
  }
  const int n = static_cast<int>(sum >> ATTACKER_SHIFT), w = static_cast<int>(sum & WEIGHT_MASK);
  int attack = ATTACK_FACTOR * w * w;
  return n == 1 ? attack / 2 : attack;
}

// ---------------------------------------------------------------------------
// Shelter: the grade follows from which of the six squares in front of the
// king our pieces cover, one bit each, so it is read from a table.

// The row next to the king, then the row beyond it; the window's middle
// file in the middle.
constexpr int NEAR_ROW_BIT = 0, BEYOND_ROW_BIT = 3, WINDOW_FILES = 3, MIDDLE_FILE = 1;
constexpr int SHELTER_PATTERNS = 1 << (2 * WINDOW_FILES);

constexpr int ShelterGrade(unsigned cells) {
  auto covered = [cells](int row, int file) { return (cells >> (row + file) & 1) != 0; };
  int near = 0, cover = 0;
  for (int file = 0; file < WINDOW_FILES; file++) {
    if (covered(NEAR_ROW_BIT, file)) near++;
    if (covered(NEAR_ROW_BIT, file) || covered(BEYOND_ROW_BIT, file)) cover++;
  }
  const bool middle = covered(NEAR_ROW_BIT, MIDDLE_FILE),
             beyond = covered(BEYOND_ROW_BIT, MIDDLE_FILE);
  switch (near) {
    case 3: return 0;
    case 2:
      if (middle) return cover == 3 ? 1 : 3;
      return beyond ? 2 : 6;
    case 1:
      if (middle) return cover <= 1 ? 5 : 3;
      return beyond ? 3 : 7;
    default: return cover == 3 ? 3 : cover == 2 ? 5 : 7;
  }
}

constexpr std::array<uint8_t, SHELTER_PATTERNS> SHELTER_GRADE = [] {
  std::array<uint8_t, SHELTER_PATTERNS> grade{};
  for (unsigned cells = 0; cells < SHELTER_PATTERNS; cells++)
    grade[cells] = static_cast<uint8_t>(ShelterGrade(cells));
  return grade;
}();

// The king-safety term of a colour, its own sign.
int KingSafetyTerm(Position& pos, int us) {
  int them = 1 - us;
  if (pos.material.weight[them] - pos.material.pieces[them] <= HARMLESS_WEIGHT) return 0;
  int k = KingSquareOf(pos, us);
  if (k == NO_KING_SQUARE) return 0;
  int central = (FileOf(k) == FILE_D || FileOf(k) == FILE_E) ? CENTRAL_KING : 0;
  if (CastlingRightsOf(pos, us) != 0) return central;
  int shelter = KingShelter(pos, us);
  return pos.material.weight[them] * (1 - shelter) / SHELTER_DIVISOR + central -
         AttackPenalty(pos, k, them);
}

}  // namespace

int KingShelter(Position& pos, int us) {
  int k = KingSquareOf(pos, us);
  if (k == NO_KING_SQUARE) return WORST_SHELTER;
  int fwd = us == WHITE ? RANK_STEP : -RANK_STEP;
  int far = k + 2 * fwd;
  if (far < 0 || !OnBoard(far)) return WORST_SHELTER;
  // The window's middle file stays off the edge, so all six squares are on
  // the board.
  int c = k + fwd;
  if (FileOf(k) == FILE_A) c++;
  if (FileOf(k) == FILE_H) c--;
  // Each row's three squares are neighbours on one rank, so they are three
  // neighbouring bits of our occupancy: read without a branch on what
  // stands there.
  const Bitboard own = pos.occupancy[us];
  constexpr Bitboard ROW = (Bitboard{1} << WINDOW_FILES) - 1;
  const unsigned near = static_cast<unsigned>(own >> (BitIndex(c) - MIDDLE_FILE) & ROW);
  const unsigned beyond = static_cast<unsigned>(own >> (BitIndex(c + fwd) - MIDDLE_FILE) & ROW);
  return SHELTER_GRADE[near << NEAR_ROW_BIT | beyond << BEYOND_ROW_BIT];
}

int KingSafeties(Position& pos) { return KingSafetyTerm(pos, WHITE) - KingSafetyTerm(pos, BLACK); }

void KingSafety(Position& pos, int us) { AddForColour(pos.valOpn, us, KingSafetyTerm(pos, us)); }
