// UCI command handlers.
#pragma once

#include <atomic>
#include <string>

#include "control/mode.h"

void CmdUci(const std::string& rest);
void CmdSetoption(const std::string& rest);
void CmdIsready(const std::string& rest);
void CmdPosition(const std::string& rest);
void CmdPonderhit(const std::string& rest);
// A new game: a running search reports its bestmove first (every go gets
// one), then everything new does.
void CmdUcinewgame(const std::string& rest);
// The words of a UCI go: clock, limits, infinite, ponder.
void ReadUciGo(const std::string& rest);
