// The line that tells the GUI a command was not done, and why, in the form
// of the protocol it speaks.
#pragma once

#include <string>

class Engine;

// UCI: "info string COMMAND ignored: REASON"; xboard and the console:
// "Error (REASON): COMMAND".
void Refuse(Engine& engine, const std::string& command, const std::string& reason);
