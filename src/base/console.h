// The one way out to the GUI. Both threads print through it; each call
// writes one whole line and flushes it, so lines never interleave.
#pragma once

#include <string_view>

void WriteLine(std::string_view line);
// While muted, lines are dropped (the benchmark's searches print nothing).
void SetOutputMuted(bool muted);
