// xboard command handlers, and the console commands that share the table.
// Each takes the rest of the line after its command word.
#pragma once

#include <string>

class Engine;

// Announced by protover: the features the engine speaks.
extern const std::string FEATURE_LINE;

// The BASE of "level MPS BASE INC" in minutes: a number, or MIN:SEC.
double LevelMinutes(const std::string& base);
// Sets a conventional clock: mps moves per period (0 = whole game).
void SetLevel(Engine& engine, int mps, double minutes, double incSeconds);

// new starts a normal game under xboard: a Chess960 one needs its variant
// named again.
void CmdNew(Engine& engine, const std::string& rest);
// "variant normal" or "variant fischerandom" (Chess960), for the games set
// up from here on; any other variant is refused.
void CmdVariant(Engine& engine, const std::string& rest);
void CmdSetboard(Engine& engine, const std::string& rest);
void CmdQuit(Engine& engine, const std::string& rest);
void CmdGo(Engine& engine, const std::string& rest);
void CmdLevel(Engine& engine, const std::string& rest);
void CmdForce(Engine& engine, const std::string& rest);
void CmdSn(Engine& engine, const std::string& rest);
void CmdSt(Engine& engine, const std::string& rest);
void CmdSd(Engine& engine, const std::string& rest);
void CmdProtover(Engine& engine, const std::string& rest);
void CmdStop(Engine& engine, const std::string& rest);
void CmdResult(Engine& engine, const std::string& rest);
void CmdTime(Engine& engine, const std::string& rest);
void CmdEval(Engine& engine, const std::string& rest);
void CmdTest(Engine& engine, const std::string& rest);
void CmdFen(Engine& engine, const std::string& rest);
void CmdXboard(Engine& engine, const std::string& rest);
// Thinking lines on and off (console and xboard), also during a search.
void CmdPost(Engine& engine, const std::string& rest);
void CmdNopost(Engine& engine, const std::string& rest);
void CmdEasy(Engine& engine, const std::string& rest);
void CmdHard(Engine& engine, const std::string& rest);
// The table size in megabytes.
void CmdMemory(Engine& engine, const std::string& rest);
// "option NAME=VALUE": an option of the feature line (Move Overhead).
void CmdOption(Engine& engine, const std::string& rest);
// "cores N": the search threads, held to 1..256; no number leaves them.
void CmdCores(Engine& engine, const std::string& rest);
void CmdIgnore(Engine& engine, const std::string& rest);
// xboard analysis mode: analyze starts it, exit ends it.
void CmdAnalyze(Engine& engine, const std::string& rest);
void CmdExit(Engine& engine, const std::string& rest);
// "ping N": "pong N" once everything sent before it has been done, after the
// move of a search that is thinking on the engine's own move.
void CmdPing(Engine& engine, const std::string& rest);
// Take-backs of the game as played: undo one ply, remove two (the GUI's
// move and the engine's). The engine does not start thinking after either.
void CmdUndo(Engine& engine, const std::string& rest);
void CmdRemove(Engine& engine, const std::string& rest);
