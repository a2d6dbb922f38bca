// The UCI options: one table drives both the option lines of the uci
// reply and setoption. A new option is one row here and its handler.
#pragma once

#include <string>

class Engine;

enum class OptionType { SPIN, CHECK };

struct UciOption {
  const char* name;  // setoption takes it as written or all in lower case; may hold blanks
  OptionType type;
  int defaultValue;                                         // a check's: 0 false, 1 true
  int min, max;                                             // a spin's range; values are held to it
  void (*apply)(Engine& engine, const std::string& value);  // the word after "value"
};

extern const UciOption UCI_OPTIONS[];
extern const int UCI_OPTION_COUNT;

// "option name Hash type spin default 64 min 2 max 1024"
std::string OptionLine(const UciOption& option);
// The option a setoption names, or nullptr.
const UciOption* FindOption(const std::string& name);
// The option and the value of a setoption line's rest ("name NAME value
// V"; the name may have blanks in it), or nullptr for a line that names no
// option of the table or no value.
const UciOption* ReadSetoption(const std::string& rest, std::string& value);
// The same for xboard's "option NAME=VALUE".
const UciOption* ReadXboardOption(const std::string& rest, std::string& value);
// The table's size option: it cannot change under a running search.
bool IsHashOption(const UciOption* option);
// Sets the option to a value a GUI sent, in either protocol: a spin's is
// held to its range, and one that is no number changes nothing.
void ApplyOption(Engine& engine, const UciOption& option, const std::string& value);
// The search threads of both protocols (Threads, cores), held to 1..256.
void SetSearchThreads(Engine& engine, int n);
