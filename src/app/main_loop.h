// The command loop: the engine's only reader of standard input.
#pragma once

#include <istream>
#include <string>

class Engine;

// Reads lines and runs them, as the command table says, until quit or the
// end of the input; a second thread delivers the searches that end while
// it waits for input, and runs the lines that waited for them.
void RunMainLoop(Engine& engine, std::istream& in);
// One input line, as if the GUI had sent it: run now if it can be, else
// kept until the running search lets it run (RunPending).
void RunLine(Engine& engine, const std::string& line);
