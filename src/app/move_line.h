// A line that is no command but has the shape of a coordinate move: the
// opponent's move, which the engine answers unless in force mode.
#pragma once

#include <string>

class Engine;

void CmdMoveLine(Engine& engine, const std::string& line);
