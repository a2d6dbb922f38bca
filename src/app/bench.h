// The benchmark: a fixed set of positions searched to a fixed depth with
// the default table. Its node count is the engine's signature: it changes
// only when the search's behaviour changes.
#pragma once

#include <string>

// Runs the benchmark and prints "N nodes M nps" as its last line. The
// position, settings and table size are restored afterwards.
void RunBench();
void CmdBench(const std::string& rest);
