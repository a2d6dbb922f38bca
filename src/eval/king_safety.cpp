// King safety, in the opening sum only: a king left in the centre, a
// king without cover in front of it, and enemy pieces close to it. Only
// counted while the enemy has more than a rook and a minor piece.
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

uint8_t CastlingRightsOf(int colour) {
  uint8_t rights = stateStack[ply].castling;
  return colour == WHITE ? rights & (CASTLE_WK | CASTLE_WQ) : rights & (CASTLE_BK | CASTLE_BQ);
}

bool Covered(int sq, int us) { return board[sq] != EMPTY && ColourOf(board[sq]) == us; }

// Weight of the enemy's pieces near our king (pawns not counted), squared
// into a penalty; a lone attacker counts half.
int AttackPenalty(int kingSq, int them) {
  const PieceList& list = pieceLists[them];
  // Walk from the piece below their king down to their pawns. Without a
  // king of theirs at the king entry, the last entry is a piece and counts.
  int start = KingSquareOf(them) != NO_KING_SQUARE ? list.prev[kingIter[them].index] : list.Last();
  int n = 0, w = 0;
  for (int i = start; i != 0; i = list.prev[i]) {
    PieceCode code = board[list.square[i]];
    if (IsPawn(code)) break;
    int dist = KingDistance(kingSq, list.square[i]);
    if (dist > NEAR_DISTANCE) continue;
    n++;
    PieceType type = TypeOf(code);
    if (dist == NEAR_DISTANCE)
      w += 1;
    else if (type == BISHOP || type == KNIGHT)
      w += 1;
    else if (type == QUEEN || type == ROOK)
      w += 2;
  }
  int attack = ATTACK_FACTOR * w * w;
  return n == 1 ? attack / 2 : attack;
}

}  // namespace

int KingShelter(int us) {
  int k = KingSquareOf(us);
  if (k == NO_KING_SQUARE) return WORST_SHELTER;
  int fwd = us == WHITE ? RANK_STEP : -RANK_STEP;
  int far = k + 2 * fwd;
  if (far < 0 || !OnBoard(far)) return WORST_SHELTER;
  // The window's middle file stays off the edge, so all six squares are on
  // the board.
  int c = k + fwd;
  if (FileOf(k) == FILE_A) c++;
  if (FileOf(k) == FILE_H) c--;
  int near = 0, cover = 0;
  for (int sq = c - 1; sq <= c + 1; sq++) {
    if (Covered(sq, us)) near++;
    if (Covered(sq, us) || Covered(sq + fwd, us)) cover++;
  }
  bool middle = Covered(c, us), beyond = Covered(c + fwd, us);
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

void KingSafety(int us) {
  int them = 1 - us;
  if (material.weight[them] - material.pieces[them] <= HARMLESS_WEIGHT) return;
  int k = KingSquareOf(us);
  if (k == NO_KING_SQUARE) return;
  int central = (FileOf(k) == FILE_D || FileOf(k) == FILE_E) ? CENTRAL_KING : 0;
  int term = central;
  if (CastlingRightsOf(us) == 0) {
    int shelter = KingShelter(us);
    term =
        material.weight[them] * (1 - shelter) / SHELTER_DIVISOR + central - AttackPenalty(k, them);
  }
  AddForColour(valOpn, us, term);
}
