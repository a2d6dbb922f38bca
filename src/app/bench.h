// The benchmark: a fixed set of positions searched to a fixed depth with
// the default table. Its node count is the engine's signature: it changes
// only when the search's behaviour changes.
#pragma once

#include <string>

class Engine;

// Runs the benchmark on an engine of its own and prints "N nodes M nps" as
// its last line. The user's settings and table stay as they were; the game
// does not: the benchmark leaves a new game, as `new` would (without its
// totals line).
void RunBench(Engine& engine);
void CmdBench(Engine& engine, const std::string& rest);
