#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/bench.h"
#include "app/main_loop.h"
#include "engine/engine.h"
#include "engine/session.h"
#include "protocol/identity.h"
#include "protocol/report.h"
#include "search/clock.h"

// Printed for --help, and after the error line for an argument not known.
static const char kUsage[] =
    "Usage: vorpel [bench | --help | --version]\n"
    "\n"
    "Vorpel is a chess engine: a console program that a chess GUI starts and\n"
    "drives over standard input and output. Started without an argument it\n"
    "reads commands, one a line, in either protocol:\n"
    "  xboard (CECP, protocol 2)  the GUI sends \"xboard\" and \"protover 2\"\n"
    "  UCI                        the GUI sends \"uci\"\n"
    "or typed at the console (perft, setboard, eval, bench, quit, ...).\n"
    "\n"
    "  bench      search 30 fixed positions to depth 8, print the node count\n"
    "             and the speed, and exit\n"
    "  --help     print this text and exit\n"
    "  --version  print the name and version and exit\n"
    "\n"
    "Documentation: \"man 6 vorpel\" and share/doc/vorpel where it is\n"
    "installed; README.md and GUI-SETUP.txt beside the program in a release\n"
    "archive.\n";

int main(int argc, char** argv) {
  // Set up the streams once, before anything is read: changing buffering
  // after input has been read can drop what is already buffered.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);

  // GUIs start engines without arguments; the few there are act and exit
  // before the engine is set up. One argument at most: a second one is an
  // error even after a known first one, and the message says which rule was
  // broken, since "--help --version" holds no unknown word.
  enum class Mode { kEngine, kBench, kHelp, kVersion };
  Mode mode = Mode::kEngine;
  const char* unknown = nullptr;
  if (argc > 1) {
    const char* arg = argv[1];
    if (std::strcmp(arg, "bench") == 0) {
      mode = Mode::kBench;
    } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      mode = Mode::kHelp;
    } else if (std::strcmp(arg, "--version") == 0) {
      mode = Mode::kVersion;
    } else {
      unknown = arg;
    }
  }
  if (unknown) {
    std::fprintf(stderr, "vorpel: unknown argument '%s'\n\n%s", unknown, kUsage);
    return 2;
  }
  if (argc > 2) {
    std::fprintf(stderr, "vorpel: only one argument is allowed, but '%s' follows '%s'\n\n%s",
                 argv[2], argv[1], kUsage);
    return 2;
  }
  if (mode == Mode::kHelp) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (mode == Mode::kVersion) {
    std::printf("Vorpel %s\n", ENGINE_VERSION);
    return 0;
  }

  InitEngineTables();
  Engine engine;
  ProtocolReport report(engine.shared, engine.out);
  engine.SetListener(&report);
  NewGame(engine, engine.MainWorker(), engine.game);
  if (mode == Mode::kBench) {
    RunBench(engine);
    return 0;
  }
  RunMainLoop(engine, std::cin);
  return 0;
}
