// Temporary: stands in for the search output until it lands.
#pragma once

#include <cstdint>

void PrintThinkingLine(int16_t score);
void PrintCurrMove();
void PrintSearchResult();
void PrintSearchStart();
