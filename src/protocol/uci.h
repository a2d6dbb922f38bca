// UCI command handlers.
#pragma once

#include <atomic>
#include <string>

class Engine;
struct Position;

void CmdUci(Engine& engine, const std::string& rest);
void CmdSetoption(Engine& engine, const std::string& rest);
void CmdIsready(Engine& engine, const std::string& rest);
void CmdPosition(Engine& engine, const std::string& rest);
void CmdPonderhit(Engine& engine, const std::string& rest);
// A new game: a running search reports its bestmove first (every go gets
// one), then everything new does.
void CmdUcinewgame(Engine& engine, const std::string& rest);
// The words of a UCI go: clock, limits, infinite, ponder.
void ReadUciGo(Engine& engine, Position& pos, const std::string& rest);
