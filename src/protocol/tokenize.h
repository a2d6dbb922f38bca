// Splitting command lines into words.
#pragma once

#include <string>

// Characters that end a word.
constexpr const char* SEPARATORS = " ;,\t\r\n";

// word is the line's first word; rest is everything after it, starting with
// the separator that ended it. A line of separators only gives the empty
// word and the whole line as rest.
void Tokenize(const std::string& line, std::string& word, std::string& rest);
// The shape of a coordinate move: a1..h8 twice, any fifth character.
bool LooksLikeMove(const std::string& text);
// Castling written as Chess960 under xboard writes it: O-O, O-O-O (or with
// zeros).
bool LooksLikeCastling(const std::string& text);
