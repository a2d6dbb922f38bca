#include "protocol/options.h"

#include <algorithm>

#include "engine/controller.h"
#include "engine/engine.h"
#include "protocol/numbers.h"
#include "protocol/tokenize.h"
#include "search/clock.h"
#include "search/shared.h"
#include "search/strength.h"

namespace {

// GUIs have always been offered 2 MB and up; the table itself takes 1.
constexpr int UCI_HASH_MIN_MEGABYTES = 2;

void SetHash(Engine& engine, const std::string& value) {
  ResizeHash(engine.shared, ReadInt(value));
}

// The GUI decides when to ponder (it sends go ponder); nothing to keep.
void SetPonder(Engine&, const std::string&) {}

// Searching threads and lines shown.
constexpr int DEFAULT_THREADS = 1;
constexpr int DEFAULT_MULTI_PV = 1;
void SetThreads(Engine& engine, const std::string& value) {
  SetSearchThreads(engine, ReadInt(value));
}
// A spin option's handler gets its value already held to the row's range
// (ApplyOption), the only way the table is applied.
void SetMultiPv(Engine& engine, const std::string& value) {
  engine.controller.SetMultiPv(ReadInt(value));
}

// Milliseconds the clock loses beyond the engine's own reserve; the range
// starts at 0, since a negative one would spend time the clock lacks.
constexpr int MAX_MOVE_OVERHEAD_MS = 5000;
constexpr double MICROS_PER_MILLISECOND = 1000.0;
void SetMoveOverhead(Engine& engine, const std::string& value) {
  engine.limits.moveOverhead = ReadInt(value) * MICROS_PER_MILLISECOND;
}

std::string Lowercase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A check option's value: UCI's true, or xboard's 1.
bool IsTrue(const std::string& value) {
  const size_t start = value.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  const size_t end = value.find_last_not_of(" \t");
  const std::string word = Lowercase(value.substr(start, end + 1 - start));
  return word == "true" || word == "1";
}

// How strong the engine plays: the next search takes it.
void SetLimitStrength(Engine& engine, const std::string& value) {
  engine.settings.limitStrength = IsTrue(value);
}
void SetUciElo(Engine& engine, const std::string& value) {
  engine.settings.uciElo = ReadInt(value);
}
void SetSkillLevel(Engine& engine, const std::string& value) {
  engine.settings.skillLevel = ReadInt(value);
}

// Whether text is a whole number (blanks around it, a sign before it); a
// number beyond int reads as the nearest int.
bool IsWholeNumber(const std::string& text) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return false;
  if (text[i] == '+' || text[i] == '-') i++;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') i++;
  return i > digits && text.find_first_not_of(" \t", i) == std::string::npos;
}

// Chess960 from the next position command on: its castling set-up, and
// castling written as the king taking its own rook.
void SetChess960(Engine& engine, const std::string& value) {
  engine.session.chess960 = IsTrue(value);
}

}  // namespace

void SetSearchThreads(Engine& engine, int n) {
  engine.settings.searchThreads = std::clamp(n, 1, MAX_SEARCH_THREADS);
}

const UciOption UCI_OPTIONS[] = {
    {"Hash", OptionType::SPIN, DEFAULT_HASH_MEGABYTES, UCI_HASH_MIN_MEGABYTES, MAX_HASH_MEGABYTES,
     SetHash},
    {"Ponder", OptionType::CHECK, 0, 0, 0, SetPonder},
    {"Threads", OptionType::SPIN, DEFAULT_THREADS, 1, MAX_SEARCH_THREADS, SetThreads},
    {"MultiPV", OptionType::SPIN, DEFAULT_MULTI_PV, 1, MAX_MULTI_PV, SetMultiPv},
    {"Move Overhead", OptionType::SPIN, 0, 0, MAX_MOVE_OVERHEAD_MS, SetMoveOverhead},
    {"UCI_LimitStrength", OptionType::CHECK, 0, 0, 0, SetLimitStrength},
    {"UCI_Elo", OptionType::SPIN, STRENGTH_ELO_DEFAULT, STRENGTH_ELO_MIN, STRENGTH_ELO_MAX,
     SetUciElo},
    {"Skill Level", OptionType::SPIN, SKILL_LEVEL_MAX, SKILL_LEVEL_MIN, SKILL_LEVEL_MAX,
     SetSkillLevel},
    {"UCI_Chess960", OptionType::CHECK, 0, 0, 0, SetChess960},
};
const int UCI_OPTION_COUNT = sizeof UCI_OPTIONS / sizeof UCI_OPTIONS[0];

std::string OptionLine(const UciOption& option) {
  std::string line = std::string("option name ") + option.name;
  if (option.type == OptionType::CHECK)
    return line + " type check default " + (option.defaultValue ? "true" : "false");
  return line + " type spin default " + std::to_string(option.defaultValue) + " min " +
         std::to_string(option.min) + " max " + std::to_string(option.max);
}

void ApplyOption(Engine& engine, const UciOption& option, const std::string& value) {
  // A GUI's value out of range is held to the range; one that is no number
  // changes nothing.
  if (option.type == OptionType::SPIN) {
    if (!IsWholeNumber(value)) return;
    option.apply(engine, std::to_string(std::clamp(ReadInt(value), option.min, option.max)));
    return;
  }
  option.apply(engine, value);
}

const UciOption* FindOption(const std::string& name) {
  for (int i = 0; i < UCI_OPTION_COUNT; i++) {
    const UciOption& option = UCI_OPTIONS[i];
    // "Ponder" and "ponder" match but "PONDER" does not: only the table's name is lowered, not the
    // one given.
    if (name == option.name || name == Lowercase(option.name)) return &option;
  }
  return nullptr;
}

namespace {

// Takes the next word off text; false once only separators are left.
bool NextWord(std::string& text, std::string& word) {
  std::string rest;
  Tokenize(text, word, rest);
  text = rest;
  return !word.empty();
}

}  // namespace

const UciOption* ReadSetoption(const std::string& rest, std::string& value) {
  std::string text = rest, word, optionName;
  if (!NextWord(text, word) || word != "name") return nullptr;
  // A name may have blanks in it (Move Overhead): it is every word up to
  // "value", one blank between them.
  bool valueNamed = false;
  while (NextWord(text, word)) {
    if (word == "value") {
      valueNamed = true;
      break;
    }
    optionName += optionName.empty() ? word : " " + word;
  }
  const UciOption* option = FindOption(optionName);
  if (option == nullptr || !valueNamed) return nullptr;
  value.clear();
  NextWord(text, value);
  return option;
}

const UciOption* ReadXboardOption(const std::string& rest, std::string& value) {
  const size_t start = rest.find_first_not_of(" \t");
  const size_t equals = rest.find('=');
  if (start == std::string::npos || equals == std::string::npos || equals < start) return nullptr;
  const size_t end = rest.find_last_not_of(" \t", equals - 1);
  const UciOption* option = FindOption(rest.substr(start, end + 1 - start));
  if (option != nullptr) value = rest.substr(equals + 1);
  return option;
}

bool IsHashOption(const UciOption* option) { return option != nullptr && option->apply == SetHash; }
