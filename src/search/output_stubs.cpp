// Temporary: stands in for the search output until it lands. Weak, so the
// real definitions replace these as soon as they are linked in.
#include "search/output_stubs.h"

__attribute__((weak)) void PrintThinkingLine(int16_t) {}
__attribute__((weak)) void PrintCurrMove() {}
__attribute__((weak)) void PrintSearchResult() {}
__attribute__((weak)) void PrintSearchStart() {}
