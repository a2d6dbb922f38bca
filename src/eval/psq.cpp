// Material and piece-square values, and the running sums built from them.
#include "eval/psq.h"

#include <array>

#include "core/position.h"
#include "core/zobrist.h"

// Scores pieces by type and square in an opening and an endgame scale, and keeps valOpn and
// valEnd, the White-minus-Black totals in the Position, in step with the board. ComputeEvalSums
// builds both totals from nothing, while FastEvalUpdate shifts them by the squares one move
// touched, reading SUM_SHARE, which is worked out at compile time from the same PieceOpn and
// PieceEnd. The two routes must give the same numbers, so a change to the scoring belongs in those
// shared functions. InitEvalTables fills the separate king-distance table at run time and has to
// run before KingDistance is used.
constexpr int16_t materialOpn[PIECE_TYPES] = {0, 0, 1200, 600, 405, 395, 100};
// Differs from the opening values in the pawn alone, 125 against 100. The king counts 0 in both,
// so it adds just its square value. The extern declarations in psq.h give these constexpr arrays
// external linkage; without that header they would be private to this file.
constexpr int16_t materialEnd[PIECE_TYPES] = {0, 0, 1200, 600, 405, 395, 125};

// clang-format off
constexpr int8_t pieceSquareTable[PIECE_TYPES][PSQ_ENTRIES] = {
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

constexpr int OpeningValue(PieceType type, int index) { return pieceSquareTable[type][index]; }
// The same index serves both halves, moved on by PSQ_HALF: a white king on g1 has index 62, so it
// reads 30 for the opening and entry 126, which is -60, for the endgame.
constexpr int EndgameValue(PieceType type, int index) {
  return pieceSquareTable[type][PSQ_HALF + index];
}

// A piece's contribution from its owner's side.
constexpr int PieceOpn(PieceType type, int index) {
  // The index must already be mirrored for the owner by PsqIndex. A white knight on f3 has index
  // 45 and gives 10 + 395 = 405.
  return OpeningValue(type, index) + materialOpn[type];
}
constexpr int PieceEnd(PieceType type, int index) {
  return EndgameValue(type, index) + materialEnd[type];
}

// What a piece adds to both sums where it stands, signed White minus Black:
// by piece code (0, the empty cell, adds nothing) and 0x88 square. The sums
// wrap at 16 bits, so a move's update is the entries of the squares its
// pieces arrive on less those of the squares they leave, in any order.
struct SumShare {
  // The largest magnitude is little over 1200, so a single share fits 16 bits with room to spare.
  int16_t opn, end;
};
// The braces after share zero the whole table, which is what leaves code 0 and the off-board cells
// at nothing. The initialiser can read the piece tables because they are constexpr and defined
// above it.
constexpr std::array<std::array<SumShare, BOARD_CELLS>, PIECE_CODE_MAX + 1> SUM_SHARE = [] {
  std::array<std::array<SumShare, BOARD_CELLS>, PIECE_CODE_MAX + 1> share{};
  for (int code = PIECE_CODE_MIN; code <= PIECE_CODE_MAX; code++) {
    const PieceType type = TypeOf(static_cast<PieceCode>(code));
    const int colour = ColourOf(static_cast<PieceCode>(code));
    const int sign = colour == WHITE ? 1 : -1;
    for (int sq = 0; sq < BOARD_CELLS; sq++) {
      if (!OnBoard(sq)) continue;
      // A white pawn on e2 and a black one on e7 both get index 52, worth 100 - 20 = 80 in the
      // opening; the sign then stores +80 and -80.
      const int index = PsqIndex(sq, colour);
      share[code][sq] = {static_cast<int16_t>(sign * PieceOpn(type, index)),
                         static_cast<int16_t>(sign * PieceEnd(type, index))};
    }
  }
  return share;
}();

void InitKingDistance() {
  // For example b1 and a2 differ by 15: bit 3 is set, so 7 files become 1 and 0 ranks become 1,
  // and the distance is 1.
  for (int i = 0; i < KING_DISTANCE_ENTRIES; i++)
    kingDistance[i] = static_cast<int8_t>(KingDistanceOfDifference(i));
}

}  // namespace

void InitEvalTables() { InitKingDistance(); }

// Ignores the old sums, so it suits a freshly set-up board. In the usual starting position each
// piece cancels its mirror image and both sums are 0.
void ComputeEvalSums(Position& pos) {
  int opening = 0, endgame = 0;
  for (int sq = 0; sq <= SQ_H8; sq++) {
    if (!OnBoard(sq) || pos.board[sq] == EMPTY) continue;
    const PieceType type = TypeOf(pos.board[sq]);
    const int colour = ColourOf(pos.board[sq]);
    const int index = PsqIndex(sq, colour);
    const int sign = colour == WHITE ? 1 : -1;
    opening += sign * PieceOpn(type, index);
    endgame += sign * PieceEnd(type, index);
  }
  // Added up in int and narrowed once, which leaves the same 16 bits as narrowing after every
  // move.
  pos.valOpn = static_cast<int16_t>(opening);
  pos.valEnd = static_cast<int16_t>(endgame);
}

// Expects the board, side to move and state record as they are after the move, but both sums as
// they were before it; running it twice for one move would count the move twice. A white pawn
// going e2-e4 changes the opening sum by 120 - 80 = 40.
void FastEvalUpdate(Position& pos, Move move) {
  const BoardState& s = pos.stateStack[pos.ply];
  const Square to = MoveTo(move);
  // Taken from the move's state record, since the board no longer shows where the piece came from.
  const Square from = s.from;
  const unsigned flags = MoveFlags(move);
  const PieceCode arrived = pos.board[to];
  // The turn has already passed to the opponent, so the mover is the other colour.
  const int mover = 1 - pos.wtm;
  // A promotion's pawn leaves, the new piece arrives.
  const PieceCode left = (flags & MOVE_PROMO_MASK) ? MakePiece(PAWN, mover) : arrived;
  const SumShare& on = SUM_SHARE[arrived][to];
  const SumShare& off = SUM_SHARE[left][from];
  // For a white pawn promoting to a queen from e7 to e8, the opening difference is 1195 - 150 =
  // 1045.
  int opn = on.opn - off.opn, end = on.end - off.end;

  // Separate from the promotion handling above, so a capturing promotion gets both corrections. En
  // passant needs its own square: after e5xd6 the file of d6 and the rank of e5 give d5.
  if (flags & MOVE_CAPTURE) {
    // The pawn taken en passant stood beside the from-square, on the
    // destination's file.
    const SumShare& taken =
        (flags & MOVE_EN_PASSANT)
            ? SUM_SHARE[MakePiece(PAWN, 1 - mover)][MakeSquare(FileOf(to), RankOf(from))]
            : SUM_SHARE[s.captured][to];
    // The victim's share carries the opponent's sign, so taking it away favours the mover: a black
    // queen lost on d8 holds -1195, and White's sum rises by 1195.
    opn -= taken.opn;
    end -= taken.end;
  } else if (flags & (MOVE_CASTLE_K | MOVE_CASTLE_Q)) {
    // The rook's step along the mover's own first rank (in Chess960 it may
    // be no step at all).
    const CastleRookSquares rook = CastleRookOf(pos, flags, mover);
    // The king's own step is already in the difference above, so just the rook is added here.
    // White's rook going a1-d1 brings 5 in the opening and 0 in the endgame.
    const auto& rooks = SUM_SHARE[MakePiece(ROOK, mover)];
    opn += rooks[rook.to].opn - rooks[rook.from].opn;
    end += rooks[rook.to].end - rooks[rook.from].end;
  }
  pos.valOpn = static_cast<int16_t>(pos.valOpn + opn);
  pos.valEnd = static_cast<int16_t>(pos.valEnd + end);
}
