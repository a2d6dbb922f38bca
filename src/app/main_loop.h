// The command loop: the engine's only reader of standard input.
#pragma once

#include <istream>
#include <string>

class Engine;

// Reads and runs lines until quit is set or the input ends.
void RunMainLoop(Engine& engine, std::istream& in);
// One input line: a command, or else the opponent's move, which the engine
// answers unless in force mode.
void RunLine(Engine& engine, const std::string& line);
// What the end of the input does: ends or waits for the search, sets quit.
void EndOfInput(Engine& engine);
