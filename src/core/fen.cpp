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
bool ReadBoardField(const char*& cur) {
  int rank = 7;
  int file = 0;
  while (true) {
    char ch = *cur;
    if (ch >= '1' && ch <= '8') {
      for (int n = ch - '0'; n > 0; n--, file++)
        if (file < 8) board[MakeSquare(file, rank)] = EMPTY;
    } else if (ch == '/') {
      file = 0;
    } else {
      PieceCode code = PieceFromLetter(ch);
      if (code == EMPTY) return false;  // also the end of the text
      if (IsPawn(code) && (rank == 7 || rank == 0)) return false;
      board[MakeSquare(file, rank)] = code;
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
uint8_t PlausibleRights(uint8_t rights) {
  const PieceCode wk = MakePiece(KING, WHITE), wr = MakePiece(ROOK, WHITE);
  const PieceCode bk = MakePiece(KING, BLACK), br = MakePiece(ROOK, BLACK);
  if (board[SQ_E1] != wk || board[SQ_H1] != wr) rights &= ~CASTLE_WK;
  if (board[SQ_E1] != wk || board[SQ_A1] != wr) rights &= ~CASTLE_WQ;
  if (board[SQ_E8] != bk || board[SQ_H8] != br) rights &= ~CASTLE_BK;
  if (board[SQ_E8] != bk || board[SQ_A8] != br) rights &= ~CASTLE_BQ;
  return rights;
}

// The en-passant file is kept only when a pawn of the side to move stands
// beside the double-stepped pawn. Squares off the a..h files or off the
// board hold no pawn. The capture is made as if the enemy pawn had just
// passed over the empty square behind it: a text that names a file without
// that pawn there, or with the square taken, would have the capture take
// what is not there, and its take-back put down a pawn that never was.
uint8_t EnPassantFile(char fileChar, char rankChar) {
  int file = fileChar - 'a';
  if (file < 0 || file > 7) return 0;
  int rank = (rankChar - '1') + (wtm == WHITE ? -1 : 1);
  if (rank < 0 || rank > 7) return 0;
  PieceCode pawn = MakePiece(PAWN, wtm);
  bool left = file > 0 && board[MakeSquare(file - 1, rank)] == pawn;
  bool right = file < 7 && board[MakeSquare(file + 1, rank)] == pawn;
  int passed = rank + (wtm == WHITE ? 1 : -1);
  bool doubleStep = board[MakeSquare(file, rank)] == MakePiece(PAWN, 1 - wtm) && passed >= 0 &&
                    passed <= 7 && board[MakeSquare(file, passed)] == EMPTY;
  return (left || right) && doubleStep ? static_cast<uint8_t>(file + 1) : 0;
}

// Counted from the board, not from the letters read: a '/' goes back to the
// a-file of the same rank, so a later letter or digit can overwrite a piece
// already read, and the tallies must not count it.
void CountMaterial() {
  material = Material{};
  for (int sq = 0; sq < BOARD_CELLS; sq++) {
    if (!OnBoard(sq) || board[sq] == EMPTY) continue;
    int colour = ColourOf(board[sq]);
    material.pieces[colour]++;
    material.weight[colour] += phaseWeight[TypeOf(board[sq])];
  }
}

}  // namespace

bool ReadFen(const char* text) {
  const char* cur = text;
  reversibleMoves = 0;
  if (!ReadBoardField(cur)) return false;
  CountMaterial();
  RebuildPieceLists();
  stateStack[0].epFile = 0;

  // Side to move, after one separator.
  if (*cur == '\0' || cur[1] == '\0') return false;
  cur++;
  wtm = (*cur == 'b') ? BLACK : WHITE;
  cur++;

  // Castling field, after one separator; it must end in a space.
  if (*cur == '\0') return false;
  cur++;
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
  stateStack[0].castling = PlausibleRights(rights);
  cur++;

  // En-passant field.
  if (*cur != '-' && *cur != '\0') stateStack[0].epFile = EnPassantFile(cur[0], cur[1]);
  while (*cur != '\0' && *cur != ' ') cur++;

  // Half-move clock, after one separator; 16 bits, wrapping.
  if (*cur != '\0') {
    cur++;
    uint16_t clock = 0;
    for (; *cur >= '0' && *cur <= '9'; cur++)
      clock = static_cast<uint16_t>(clock * 10 + (*cur - '0'));
    reversibleMoves = clock;
  }

  InitPawnFiles();
  IndexSquareEntries();
  ComputeOccupancy();
  SetKingIters();
  return true;
}

std::string FenString() {
  std::string fen;
  for (int rank = 7; rank >= 0; rank--) {
    int empty = 0;
    for (int file = 0; file < 8; file++) {
      PieceCode code = board[MakeSquare(file, rank)];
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
  fen += wtm == WHITE ? " w " : " b ";
  uint8_t rights = stateStack[0].castling;
  if ((rights & CASTLE_ALL) == 0) fen += '-';
  if (rights & CASTLE_WK) fen += 'K';
  if (rights & CASTLE_WQ) fen += 'Q';
  if (rights & CASTLE_BK) fen += 'k';
  if (rights & CASTLE_BQ) fen += 'q';
  fen += " - " + std::to_string(reversibleMoves) + " " + std::to_string(gameMoves / 2 + 1);
  return fen;
}
