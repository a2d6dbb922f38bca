/*
 * Runs tables of literal strings through Tokenize, which cuts a line into its first word and the
 * remainder, and LooksLikeMove, which judges a move's text without a position.
 */
#include "protocol/tokenize.h"

#include <gtest/gtest.h>

#include "engine/session.h"

namespace {

struct TokenizeCase {
  const char* line;
  const char* word;
  // Keeps the separator that ended the word, so "go;" leaves ";".
  const char* rest;
};

TEST(Tokenize, SplitsTheFirstWordFromTheRest) {
  const TokenizeCase cases[] = {
      {"", "", ""},
      {"quit", "quit", ""},
      {"setboard 8/8/8/8/8/8/8/8 w - - 0 1", "setboard", " 8/8/8/8/8/8/8/8 w - - 0 1"},
      {"go;", "go", ";"},
      {"  \tsd 6", "sd", " 6"},
      {"fen\r", "fen", "\r"},
      {"a,b", "a", ",b"},
      {" ; ,", "", " ; ,"},  // separators only: the empty word
  };
  for (const TokenizeCase& c : cases) {
    // Non-empty seeds make a case expecting "" fail if Tokenize leaves that output unwritten.
    std::string word = "x", rest = "y";
    Tokenize(c.line, word, rest);
    EXPECT_EQ(word, c.word) << '"' << c.line << '"';
    EXPECT_EQ(rest, c.rest) << '"' << c.line << '"';
  }
}

TEST(LooksLikeMove, ShapeOfACoordinateMove) {
  // Only the shape counts: rank 0 and an unknown fifth letter such as 'x' pass.
  for (const char* yes : {"e2e4", "e7e8q", "e2e4x", "a0a0", "h8a1"})
    EXPECT_TRUE(LooksLikeMove(yes)) << yes;
  for (const char* no : {"i2i4", "e9e4", "e2e", "e2e4qq", "", "E2E4", "e2-4"})
    EXPECT_FALSE(LooksLikeMove(no)) << no;
}

}  // namespace
