// xboard command handlers, and the console commands that share the table.
// Each takes the rest of the line after its command word.
#pragma once

#include <atomic>
#include <string>

#include "control/mode.h"

// Announced by protover: the features the engine speaks.
extern const std::string FEATURE_LINE;

// The BASE of "level MPS BASE INC" in minutes: a number, or MIN:SEC.
double LevelMinutes(const std::string& base);
// Sets a conventional clock: mps moves per period (0 = whole game).
void SetLevel(int mps, double minutes, double incSeconds);

void CmdNew(const std::string& rest);
void CmdSetboard(const std::string& rest);
void CmdQuit(const std::string& rest);
void CmdGo(const std::string& rest);
void CmdLevel(const std::string& rest);
void CmdForce(const std::string& rest);
void CmdSn(const std::string& rest);
void CmdSt(const std::string& rest);
void CmdSd(const std::string& rest);
void CmdProtover(const std::string& rest);
void CmdStop(const std::string& rest);
void CmdResult(const std::string& rest);
void CmdTime(const std::string& rest);
void CmdEval(const std::string& rest);
void CmdTest(const std::string& rest);
void CmdFen(const std::string& rest);
void CmdXboard(const std::string& rest);
void CmdEasy(const std::string& rest);
void CmdHard(const std::string& rest);
void CmdMemory(const std::string& rest);
void CmdIgnore(const std::string& rest);
// Take-backs of the game as played: undo one ply, remove two (the GUI's
// move and the engine's). The engine does not start thinking after either.
void CmdUndo(const std::string& rest);
void CmdRemove(const std::string& rest);
