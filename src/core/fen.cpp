// FEN set-up and display. The reader walks its text with a cursor that
// never passes the terminating NUL.
#include "core/fen.h"

#include <cstring>

#include "core/position.h"
#include "core/zobrist.h"

namespace {

constexpr char PIECE_LETTERS[] = " kqrbnp";  // by type, lowercase

// Piece code of a FEN letter, 0 if it is none.
PieceCode PieceFromLetter(char ch) {
  if (ch == '\0' || ch == ' ') return EMPTY;
  const char* p = std::strchr(PIECE_LETTERS + 1, ch | 0x20);
  if (p == nullptr) return EMPTY;
  int colour = (ch >= 'A' && ch <= 'Z') ? WHITE : BLACK;
  return MakePiece(static_cast<int>(p - PIECE_LETTERS), colour);
}

// Reads the board field from rank 8 down. A rank is complete once its file
// count passes h; the next character begins the rank below, '/' or not.
bool ReadBoardField(Position& pos, const char*& cur) {
  int rank = 7;
  int file = 0;
  while (true) {
    char ch = *cur;
    if (ch >= '1' && ch <= '8') {
      for (int n = ch - '0'; n > 0; n--, file++)
        if (file < 8) pos.board[MakeSquare(file, rank)] = EMPTY;
    } else if (ch == '/') {
      file = 0;
    } else {
      PieceCode code = PieceFromLetter(ch);
      if (code == EMPTY) return false;  // also the end of the text
      if (IsPawn(code) && (rank == 7 || rank == 0)) return false;
      pos.board[MakeSquare(file, rank)] = code;
      file++;
    }
    cur++;
    if (file > 7) {
      if (rank == 0) return true;
      rank--;
      file = 0;
    }
  }
}

// Rights whose king and rook are not on their home squares are dropped.
uint8_t PlausibleRights(Position& pos, uint8_t rights) {
  const PieceCode wk = MakePiece(KING, WHITE), wr = MakePiece(ROOK, WHITE);
  const PieceCode bk = MakePiece(KING, BLACK), br = MakePiece(ROOK, BLACK);
  if (pos.board[SQ_E1] != wk || pos.board[SQ_H1] != wr) rights &= ~CASTLE_WK;
  if (pos.board[SQ_E1] != wk || pos.board[SQ_A1] != wr) rights &= ~CASTLE_WQ;
  if (pos.board[SQ_E8] != bk || pos.board[SQ_H8] != br) rights &= ~CASTLE_BK;
  if (pos.board[SQ_E8] != bk || pos.board[SQ_A8] != br) rights &= ~CASTLE_BQ;
  return rights;
}

// The king a colour castles with in Chess960: the one its list ends with
// (a FEN may hold two), on its first rank; -1 for none.
int CastlingKing(Position& pos, int colour) {
  const PieceList& list = pos.pieceLists[colour];
  const int last = list.Last();
  if (last == 0) return -1;
  const int sq = list.square[last];
  if (pos.board[sq] != MakePiece(KING, colour) || RankOf(sq) != (colour == WHITE ? 0 : 7))
    return -1;
  return sq;
}

// The file of the outermost rook of colour on the side of its king that a
// right of kingSide names, -1 for none.
int OutermostRookFile(Position& pos, int colour, int king, bool kingSide) {
  const int step = kingSide ? -1 : 1;
  const PieceCode rook = MakePiece(ROOK, colour);
  for (int file = kingSide ? 7 : 0; file != FileOf(king); file += step)
    if (pos.board[MakeSquare(file, RankOf(king))] == rook) return file;
  return -1;
}

// One letter of a Chess960 castling field: K and Q name the outermost rook
// on that side of the king (X-FEN), a file letter the rook on that file
// (X-FEN for an inner rook, Shredder-FEN for any). A right without its king
// on the first rank or its rook is dropped, as in standard chess.
void ReadChess960Right(Position& pos, char letter, uint8_t& rights,
                       Square (&rookHome)[CASTLE_RIGHTS]) {
  const int colour = (letter >= 'A' && letter <= 'Z') ? WHITE : BLACK;
  const int king = CastlingKing(pos, colour);
  if (king < 0) return;
  const char lower = static_cast<char>(letter | 0x20);
  int file;
  if (lower == 'k' || lower == 'q') {
    file = OutermostRookFile(pos, colour, king, lower == 'k');
  } else {
    file = lower - 'a';
    if (pos.board[MakeSquare(file, RankOf(king))] != MakePiece(ROOK, colour)) file = -1;
  }
  if (file < 0 || file == FileOf(king)) return;
  const int right = (colour == WHITE ? 0 : 2) + (file < FileOf(king) ? 1 : 0);
  rights |= static_cast<uint8_t>(1 << right);
  rookHome[right] = MakeSquare(file, RankOf(king));
}

bool IsChess960CastlingLetter(char ch) {
  return ch == 'K' || ch == 'Q' || ch == 'k' || ch == 'q' || (ch >= 'A' && ch <= 'H') ||
         (ch >= 'a' && ch <= 'h');
}

// Reads a Chess960 castling field from cur up to its space and sets the
// position's castle homes; false for a character that belongs to no field.
bool ReadChess960Castling(Position& pos, const char*& cur) {
  uint8_t rights = 0;
  Square rookHome[CASTLE_RIGHTS] = {SQ_H1, SQ_A1, SQ_H8, SQ_A8};
  for (; *cur != ' '; cur++) {
    if (*cur == '-') continue;
    if (!IsChess960CastlingLetter(*cur)) return false;  // also the end of the text
    ReadChess960Right(pos, *cur, rights, rookHome);
  }
  Square kingHome[2] = {SQ_E8, SQ_E1};
  for (int colour = 0; colour < 2; colour++) {
    const uint8_t own = colour == WHITE ? CASTLE_WK | CASTLE_WQ : CASTLE_BK | CASTLE_BQ;
    if (rights & own) kingHome[colour] = static_cast<Square>(CastlingKing(pos, colour));
  }
  SetCastleHomes(pos, kingHome, rookHome);
  pos.castleSetup.chess960 = true;
  pos.stateStack[0].castling = rights;
  return true;
}

// The en-passant file is kept only when a pawn of the side to move stands
// beside the double-stepped pawn. Squares off the a..h files or off the
// board hold no pawn. The capture is made as if the enemy pawn had just
// passed over the empty square behind it: a text that names a file without
// that pawn there, or with the square taken, would have the capture take
// what is not there, and its take-back put down a pawn that never was.
uint8_t EnPassantFile(Position& pos, char fileChar, char rankChar) {
  int file = fileChar - 'a';
  if (file < 0 || file > 7) return 0;
  int rank = (rankChar - '1') + (pos.wtm == WHITE ? -1 : 1);
  if (rank < 0 || rank > 7) return 0;
  PieceCode pawn = MakePiece(PAWN, pos.wtm);
  bool left = file > 0 && pos.board[MakeSquare(file - 1, rank)] == pawn;
  bool right = file < 7 && pos.board[MakeSquare(file + 1, rank)] == pawn;
  int passed = rank + (pos.wtm == WHITE ? 1 : -1);
  bool doubleStep = pos.board[MakeSquare(file, rank)] == MakePiece(PAWN, 1 - pos.wtm) &&
                    passed >= 0 && passed <= 7 && pos.board[MakeSquare(file, passed)] == EMPTY;
  return (left || right) && doubleStep ? static_cast<uint8_t>(file + 1) : 0;
}

// Counted from the board, not from the letters read: a '/' goes back to the
// a-file of the same rank, so a later letter or digit can overwrite a piece
// already read, and the tallies must not count it.
void CountMaterial(Position& pos) {
  pos.material = Material{};
  for (int sq = 0; sq < BOARD_CELLS; sq++) {
    if (!OnBoard(sq) || pos.board[sq] == EMPTY) continue;
    int colour = ColourOf(pos.board[sq]);
    pos.material.pieces[colour]++;
    pos.material.weight[colour] += phaseWeight[TypeOf(pos.board[sq])];
  }
}

// X-FEN's letter of a standing right: K or Q (k, q for Black) when its rook
// is the outermost on that side of the king, else the rook's file. A
// standard game's rooks stand in the corners, so it always reads KQkq.
char CastlingLetter(Position& pos, int right) {
  const int colour = right < 2 ? WHITE : BLACK;
  const bool kingSide = (right & 1) == 0;
  const Square rook = pos.castleSetup.rookHome[right];
  const int king = pos.castleSetup.kingHome[colour];
  char letter = kingSide ? 'k' : 'q';
  if (OutermostRookFile(pos, colour, king, kingSide) != FileOf(rook))
    letter = static_cast<char>('a' + FileOf(rook));
  return colour == WHITE ? static_cast<char>(letter - 0x20) : letter;
}

}  // namespace

bool ReadFen(Position& pos, const char* text, bool chess960) {
  const char* cur = text;
  pos.reversibleMoves = 0;
  if (!ReadBoardField(pos, cur)) return false;
  CountMaterial(pos);
  RebuildPieceLists(pos);
  pos.stateStack[0].epFile = 0;

  // Side to move, after one separator.
  if (*cur == '\0' || cur[1] == '\0') return false;
  cur++;
  pos.wtm = (*cur == 'b') ? BLACK : WHITE;
  cur++;

  // Castling field, after one separator; it must end in a space.
  if (*cur == '\0') return false;
  cur++;
  if (chess960) {
    if (!ReadChess960Castling(pos, cur)) return false;
  } else {
    uint8_t rights = 0;
    for (; *cur != ' '; cur++) {
      switch (*cur) {
        case 'K': rights |= CASTLE_WK; break;
        case 'Q': rights |= CASTLE_WQ; break;
        case 'k': rights |= CASTLE_BK; break;
        case 'q': rights |= CASTLE_BQ; break;
        case '-': break;
        default: return false;  // also the end of the text
      }
    }
    pos.stateStack[0].castling = PlausibleRights(pos, rights);
    SetStandardCastling(pos, false);
  }
  cur++;

  // En-passant field.
  if (*cur != '-' && *cur != '\0') pos.stateStack[0].epFile = EnPassantFile(pos, cur[0], cur[1]);
  while (*cur != '\0' && *cur != ' ') cur++;

  // Half-move clock, after one separator; 16 bits, wrapping.
  if (*cur != '\0') {
    cur++;
    uint16_t clock = 0;
    for (; *cur >= '0' && *cur <= '9'; cur++)
      clock = static_cast<uint16_t>(clock * 10 + (*cur - '0'));
    pos.reversibleMoves = clock;
  }

  InitPawnFiles(pos);
  IndexSquareEntries(pos);
  ComputeOccupancy(pos);
  SetKingIters(pos);
  return true;
}

std::string FenString(Position& pos) {
  std::string fen;
  for (int rank = 7; rank >= 0; rank--) {
    int empty = 0;
    for (int file = 0; file < 8; file++) {
      PieceCode code = pos.board[MakeSquare(file, rank)];
      if (code == EMPTY) {
        empty++;
        continue;
      }
      if (empty != 0) fen += static_cast<char>('0' + empty);
      empty = 0;
      char letter = PIECE_LETTERS[TypeOf(code)];
      fen += ColourOf(code) == WHITE ? static_cast<char>(letter - 0x20) : letter;
    }
    if (empty != 0) fen += static_cast<char>('0' + empty);
    if (rank != 0) fen += '/';
  }
  fen += pos.wtm == WHITE ? " w " : " b ";
  const uint8_t rights = pos.stateStack[0].castling;
  if ((rights & CASTLE_ALL) == 0) fen += '-';
  for (int right = 0; right < CASTLE_RIGHTS; right++)
    if (rights & (1 << right)) fen += CastlingLetter(pos, right);
  fen += " - " + std::to_string(pos.reversibleMoves) + " " + std::to_string(pos.gameMoves / 2 + 1);
  return fen;
}
