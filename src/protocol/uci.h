// UCI command handlers.
#pragma once

#include <string>

#include "engine/controller.h"

class Engine;
struct Position;

void CmdUci(Engine& engine, const std::string& rest);
void CmdSetoption(Engine& engine, const std::string& rest);
void CmdIsready(Engine& engine, const std::string& rest);
void CmdPosition(Engine& engine, const std::string& rest);
void CmdPonderhit(Engine& engine, const std::string& rest);
// A new game, as new starts it, without the totals.
void CmdUcinewgame(Engine& engine, const std::string& rest);
// The words of a UCI go: the clock and limits go to the engine's, infinite
// and ponder to the request.
SearchRequest ReadUciGo(Engine& engine, Position& pos, const std::string& rest);
