/*
 * Peels words off a command line one call at a time and judges a word's shape by its characters
 * alone, leaving legality to the caller.
 */
#include "protocol/tokenize.h"

void Tokenize(const std::string& line, std::string& word, std::string& rest) {
  word.clear();
  rest.clear();
  if (line.empty()) return;
  size_t start = line.find_first_not_of(SEPARATORS);
  // From 0 the next search also ends at 0, so " ;" yields an empty word.
  if (start == std::string::npos) start = 0;
  size_t end = line.find_first_of(SEPARATORS, start);
  if (end == std::string::npos) end = line.size();
  word = line.substr(start, end - start);
  rest = line.substr(end);
}

static bool IsFileLetter(char c) { return c >= 'a' && c <= 'h'; }
static bool IsRankDigit(char c) { return c >= '0' && c <= '8'; }

bool LooksLikeMove(const std::string& text) {
  if (text.size() != 4 && text.size() != 5) return false;
  // The length test above keeps these four indexes in range.
  return IsFileLetter(text[0]) && IsRankDigit(text[1]) && IsFileLetter(text[2]) &&
         IsRankDigit(text[3]);
}

bool LooksLikeCastling(const std::string& text) {
  return text == "O-O" || text == "O-O-O" || text == "0-0" || text == "0-0-0";
}
