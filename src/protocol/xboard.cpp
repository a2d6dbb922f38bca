#include "protocol/xboard.h"

#include "app/main_loop.h"
#include "control/clock.h"
#include "control/console.h"
#include "core/fen.h"
#include "core/setup.h"
#include "search/root.h"

std::atomic<bool> xboard{false};
std::atomic<bool> forceMode{false};

void CmdSetboard(const std::string& rest) {
  if (busy) return;
  size_t start = rest.find_first_not_of(" \t");
  const char* text = start == std::string::npos ? "" : rest.c_str() + start;
  if (!SetupPosition(text)) WriteLine("Illegal position");
}

void CmdFen(const std::string&) { PrintFen(); }

void CmdQuit(const std::string&) {
  if (busy || searchThread.joinable()) WaitSearchThread();
  quit = true;
}

void CmdIgnore(const std::string&) {}
void CmdTest(const std::string&) {}

// Handlers still to come answer nothing.
void CmdNew(const std::string&) {}
void CmdGo(const std::string&) {}
void CmdLevel(const std::string&) {}
void CmdForce(const std::string&) {}
void CmdSn(const std::string&) {}
void CmdSt(const std::string&) {}
void CmdSd(const std::string&) {}
void CmdProtover(const std::string&) {}
void CmdStop(const std::string&) {}
void CmdResult(const std::string&) {}
void CmdTime(const std::string&) {}
void CmdEval(const std::string&) {}
void CmdXboard(const std::string&) {}
void CmdEasy(const std::string&) {}
void CmdHard(const std::string&) {}
void CmdMemory(const std::string&) {}
