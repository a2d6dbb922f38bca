#include "app/commands.h"

#include "app/bench.h"
#include "app/perft_command.h"
#include "protocol/tokenize.h"
#include "protocol/uci.h"
#include "protocol/xboard.h"

// Lookup order; words are compared exactly, case included. The protocol
// words come first; bench is the engine's own.
const Command CommandTable[] = {
    {"new", CmdNew},
    {"setboard", CmdSetboard},
    {"set", CmdSetboard},
    {"quit", CmdQuit},
    {"q", CmdQuit},
    {"perft", CmdPerft},
    {"go", CmdGo},
    {"level", CmdLevel},
    {"force", CmdForce},
    {"sn", CmdSn},
    {"st", CmdSt},
    {"sd", CmdSd},
    {"protover", CmdProtover},
    {"?", CmdStop},
    {"result", CmdResult},
    {"time", CmdTime},
    {"eval", CmdEval},
    {"test", CmdTest},
    {"fen", CmdFen},
    {"xboard", CmdXboard},
    {"easy", CmdEasy},
    {"hard", CmdHard},
    {"memory", CmdMemory},
    {"ping", CmdPing},
    {"cores", CmdCores},
    {"option", CmdOption},
    {"analyze", CmdAnalyze},
    {"exit", CmdExit},
    {"undo", CmdUndo},
    {"remove", CmdRemove},
    {"computer", CmdIgnore},
    {"post", CmdPost},
    {"nopost", CmdNopost},
    {"random", CmdIgnore},
    {"rejected", CmdIgnore},
    {"otim", CmdIgnore},
    {"accepted", CmdIgnore},
    {".", CmdIgnore},
    {"", CmdIgnore},  // empty lines and lines of separators only
    {"uci", CmdUci},
    {"setoption", CmdSetoption},
    {"isready", CmdIsready},
    {"position", CmdPosition},
    {"ucinewgame", CmdUcinewgame},
    {"stop", CmdStop},
    {"ponderhit", CmdPonderhit},
    {"bench", CmdBench},
};
const int COMMAND_COUNT = sizeof CommandTable / sizeof CommandTable[0];

bool DispatchCommand(Engine& engine, const std::string& line) {
  std::string word, rest;
  Tokenize(line, word, rest);
  for (int i = 0; i < COMMAND_COUNT; i++) {
    const Command& command = CommandTable[i];
    if (word == command.word) {
      command.handler(engine, rest);
      return true;
    }
  }
  return false;
}
