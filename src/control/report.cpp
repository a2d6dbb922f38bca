#include "control/report.h"

uint64_t totalNodes = 0;
double totalTime = 0.0;
