// Material and piece-square values, and the running sums built from them.
#include "eval/psq.h"

#include "core/position.h"
#include "core/zobrist.h"

const int16_t materialOpn[PIECE_TYPES] = {0, 0, 1200, 600, 405, 395, 100};
const int16_t materialEnd[PIECE_TYPES] = {0, 0, 1200, 600, 405, 395, 125};

// clang-format off
const int8_t pieceSquareTable[PIECE_TYPES][PSQ_ENTRIES] = {
    {},  // no piece
    {
        // king, opening
        -30, -40, -40, -50, -50, -40, -40, -30,
        -30, -40, -40, -50, -50, -40, -40, -30,
        -30, -40, -40, -50, -50, -40, -40, -30,
        -30, -40, -40, -50, -50, -40, -40, -30,
        -20, -30, -30, -40, -40, -30, -30, -20,
        -10, -20, -20, -20, -20, -20, -20, -10,
         20,  20,   0,   0,   0,   0,  20,  20,
         20,  30,  10,   0,   0,  10,  30,  20,
        // king, endgame
        -75, -60, -45, -30, -30, -45, -60, -75,
        -45, -30, -15,   0,   0, -15, -30, -45,
        -45, -15,  30,  45,  45,  30, -15, -45,
        -45, -15,  45,  60,  60,  45, -15, -45,
        -45, -15,  45,  60,  60,  45, -15, -45,
        -45, -15,  30,  45,  45,  30, -15, -45,
        -45, -30, -15,   0,   0, -15, -30, -45,
        -75, -60, -45, -30, -30, -45, -60, -75,
    },
    {
        // queen, opening
        -20, -10, -10,  -5,  -5, -10, -10, -20,
        -10,   0,   0,   0,   0,   0,   0, -10,
        -10,   0,   0,   0,   0,   0,   0, -10,
         -5,   0,   0,   0,   0,   0,   0,  -5,
         -5,   0,   0,   0,   0,   0,   0,  -5,
        -10,   0,   0,   0,   0,   0,   0, -10,
        -10,   0,   0,   0,   0,   0,   0, -10,
        -20, -10, -10,  -5,  -5, -10, -10, -20,
        // queen, endgame
        -20, -10, -10,  -5,  -5, -10, -10, -20,
        -10,   0,   0,   0,   0,   0,   0, -10,
        -10,   0,   5,   5,   5,   5,   0, -10,
         -5,   0,   5,   5,   5,   5,   0,  -5,
         -5,   0,   5,   5,   5,   5,   0,  -5,
        -10,   0,   5,   5,   5,   5,   0, -10,
        -10,   0,   0,   0,   0,   0,   0, -10,
        -20, -10, -10, -10, -10, -10, -10, -20,
    },
    {
        // rook, opening
          0,   0,   0,   0,   0,   0,   0,   0,
          5,  10,  10,  10,  10,  10,  10,   5,
         -5,   0,   0,   0,   0,   0,   0,  -5,
         -5,   0,   0,   0,   0,   0,   0,  -5,
         -5,   0,   0,   0,   0,   0,   0,  -5,
         -5,   0,   0,   0,   0,   0,   0,  -5,
         -5,   0,   0,   0,   0,   0,   0,  -5,
          0,   0,   0,   5,   5,   0,   0,   0,
        // rook, endgame
          0,   0,   0,   0,   0,   0,   0,   0,
         -5,   0,   0,   0,   0,   0,   0,  -5,
         -5,   0,   0,   0,   0,   0,   0,  -5,
         -5,   0,   0,   0,   0,   0,   0,  -5,
         -5,   0,   0,   0,   0,   0,   0,  -5,
         -5,   0,   0,   0,   0,   0,   0,  -5,
         -5,   0,   0,   0,   0,   0,   0,  -5,
          0,   0,   0,   0,   0,   0,   0,   0,
    },
    {
        // bishop, opening
        -20, -10, -10, -10, -10, -10, -10, -20,
        -10,   0,   0,   0,   0,   0,   0, -10,
        -10,   0,   5,  10,  10,   5,   0, -10,
        -10,   5,   5,  10,  10,   5,   5, -10,
        -10,   0,  10,  10,  10,  10,   0, -10,
        -10,  10,  10,  10,  10,  10,  10, -10,
        -10,   5,   0,   0,   0,   0,   5, -10,
        -20, -10, -10, -10, -10, -10, -10, -20,
        // bishop, endgame
        -20, -10, -10, -10, -10, -10, -10, -20,
        -10,   0,   0,   0,   0,   0,   0, -10,
        -10,   0,   5,  10,  10,   5,   0, -10,
        -10,   5,   5,  10,  10,   5,   5, -10,
        -10,   0,  10,  10,  10,  10,   0, -10,
        -10,  10,  10,  10,  10,  10,  10, -10,
        -10,   5,   0,   0,   0,   0,   5, -10,
        -20, -10, -10, -10, -10, -10, -10, -20,
    },
    {
        // knight, opening
        -50, -40, -30, -30, -30, -30, -40, -50,
        -40, -20,   0,   0,   0,   0, -20, -40,
        -30,   0,  10,  15,  15,  10,   0, -30,
        -30,   5,  15,  20,  20,  15,   5, -30,
        -30,   0,  15,  20,  20,  15,   0, -30,
        -30,   5,  10,  15,  15,  10,   5, -30,
        -40, -20,   0,   5,   5,   0, -20, -40,
        -50, -40, -30, -30, -30, -30, -40, -50,
        // knight, endgame
        -90, -40, -30, -30, -30, -30, -40, -90,
        -40, -20,   0,   0,   0,   0, -20, -40,
        -30,   0,  10,  15,  15,  10,   0, -30,
        -30,   5,  15,  20,  20,  15,   5, -30,
        -30,   0,  15,  20,  20,  15,   0, -30,
        -30,   5,  10,  15,  15,  10,   5, -30,
        -40, -20,   0,   5,   5,   0, -20, -40,
        -90, -40, -30, -30, -30, -30, -40, -90,
    },
    {
        // pawn, opening
          0,   0,   0,   0,   0,   0,   0,   0,
         50,  50,  50,  50,  50,  50,  50,  50,
         10,  10,  20,  30,  30,  20,  10,  10,
          5,   5,  10,  25,  25,  10,   5,   5,
          0,   0,   0,  20,  20,   0,   0,   0,
          5,  -5, -10,   0,   0, -10,  -5,   5,
          5,  10,  10, -20, -20,  10,  10,   5,
          0,   0,   0,   0,   0,   0,   0,   0,
        // pawn, endgame
          0,   0,   0,   0,   0,   0,   0,   0,
         50,  50,  50,  50,  50,  50,  50,  50,
         10,  10,  20,  30,  30,  20,  10,  10,
          5,   5,  10,  25,  25,  10,   5,   5,
          0,   0,   0,  20,  20,   0,   0,   0,
          5,  -5, -10,   0,   0, -10,  -5,   5,
          5,  10,  10, -20, -20,  10,  10,   5,
          0,   0,   0,   0,   0,   0,   0,   0,
    },
};
// clang-format on

int8_t kingDistance[KING_DISTANCE_ENTRIES];

namespace {

int OpeningValue(PieceType type, int index) { return pieceSquareTable[type][index]; }
int EndgameValue(PieceType type, int index) { return pieceSquareTable[type][PSQ_HALF + index]; }

// A piece's contribution from its owner's side.
int PieceOpn(PieceType type, int index) { return OpeningValue(type, index) + materialOpn[type]; }
int PieceEnd(PieceType type, int index) { return EndgameValue(type, index) + materialEnd[type]; }

void InitKingDistance() {
  for (int i = 0; i < KING_DISTANCE_ENTRIES; i++)
    kingDistance[i] = static_cast<int8_t>(KingDistanceOfDifference(i));
}

}  // namespace

void InitEvalTables() { InitKingDistance(); }

void ComputeEvalSums() {
  int opening = 0, endgame = 0;
  for (int sq = 0; sq <= SQ_H8; sq++) {
    if (!OnBoard(sq) || board[sq] == EMPTY) continue;
    const PieceType type = TypeOf(board[sq]);
    const int colour = ColourOf(board[sq]);
    const int index = PsqIndex(sq, colour);
    const int sign = colour == WHITE ? 1 : -1;
    opening += sign * PieceOpn(type, index);
    endgame += sign * PieceEnd(type, index);
  }
  valOpn = static_cast<int16_t>(opening);
  valEnd = static_cast<int16_t>(endgame);
}

void FastEvalUpdate(Move move) {
  const int mover = 1 - wtm;
  const BoardState& s = stateStack[ply];
  const Square to = MoveTo(move);
  const Square from = s.from;
  const unsigned flags = MoveFlags(move);
  const int toIndex = PsqIndex(to, mover);
  const int fromIndex = PsqIndex(from, mover);
  // The same square from the other side: rows mirror, files stay.
  const int toIndexOpp = PsqIndex(to, 1 - mover);
  int dOpn = 0, dEnd = 0;

  if (const unsigned promo = flags & MOVE_PROMO_MASK) {
    // Valued on the from-square here; the move below carries it to the
    // destination.
    const PieceType type = TypeOf(PROMO_BLACK_CODE[promo]);
    dOpn = PieceOpn(type, fromIndex) - PieceOpn(PAWN, fromIndex);
    dEnd = PieceEnd(type, fromIndex) - PieceEnd(PAWN, fromIndex);
  }
  if (flags & MOVE_CAPTURE) {
    if (flags & MOVE_EN_PASSANT) {
      // The pawn taken stood beside the from-square, on the destination's file.
      const int index = PsqIndex(MakeSquare(FileOf(to), RankOf(from)), 1 - mover);
      dOpn += PieceOpn(PAWN, index);
      dEnd += PieceEnd(PAWN, index);
    } else {
      const PieceType taken = TypeOf(s.captured);
      dOpn += PieceOpn(taken, toIndexOpp);
      dEnd += PieceEnd(taken, toIndexOpp);
    }
  } else if (flags & (MOVE_CASTLE_K | MOVE_CASTLE_Q)) {
    // The rook's step along the mover's own first rank.
    const CastleRookSquares rook = CastleRook(flags, mover);
    const int rookFrom = PsqIndex(rook.from, mover), rookTo = PsqIndex(rook.to, mover);
    dOpn += OpeningValue(ROOK, rookTo) - OpeningValue(ROOK, rookFrom);
    dEnd += EndgameValue(ROOK, rookTo) - EndgameValue(ROOK, rookFrom);
  }
  const PieceType moved = TypeOf(board[to]);
  dOpn += OpeningValue(moved, toIndex) - OpeningValue(moved, fromIndex);
  dEnd += EndgameValue(moved, toIndex) - EndgameValue(moved, fromIndex);

  if (mover == WHITE) {
    valOpn = static_cast<int16_t>(valOpn + dOpn);
    valEnd = static_cast<int16_t>(valEnd + dEnd);
  } else {
    valOpn = static_cast<int16_t>(valOpn - dOpn);
    valEnd = static_cast<int16_t>(valEnd - dEnd);
  }
}
