// The command table shared by both protocols.
#pragma once

#include <string>

class Engine;

using CommandHandler = void (*)(Engine& engine, const std::string& rest);

struct Command {
  const char* word;
  CommandHandler handler;
};

// Every command word and its handler; the table sets its own length.
extern const Command CommandTable[];
extern const int COMMAND_COUNT;

// Runs the line's command if its first word is in the table.
bool DispatchCommand(Engine& engine, const std::string& line);
