// The command loop: the engine's only reader of standard input.
#pragma once

#include <istream>
#include <string>

// Reads and runs lines until quit is set or the input ends.
void RunMainLoop(std::istream& in);
// One input line: a command, or else the opponent's move, which the engine
// answers unless in force mode.
void RunLine(const std::string& line);
// What the end of the input does: ends or waits for the search, sets quit.
void EndOfInput();
