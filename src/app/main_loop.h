// The command loop: the engine's only reader of standard input.
#pragma once

#include <istream>
#include <string>

class Engine;

// Reads lines on a thread of its own and runs them, as the command table
// says, until quit or the end of the input. The stream must outlive the
// program (std::cin): the reader may still be waiting on it when the loop
// ends.
void RunMainLoop(Engine& engine, std::istream& in);
// One input line, as if the GUI had sent it: run now if it can be, else
// kept until the running search lets it run (RunPending).
void RunLine(Engine& engine, const std::string& line);
