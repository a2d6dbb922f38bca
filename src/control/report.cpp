/*
 * Formats a game's node and time sums as two bracketed lines of text.
 */
#include "control/report.h"

#include <sstream>

#include "control/console.h"

uint64_t totalNodes = 0;
double totalTime = 0.0;

// Keeps an empty game from dividing by zero.
constexpr double TIME_EPSILON = 0.00001;

void PrintGameTotals() {
  std::ostringstream line;
  line << "( Total node count: " << totalNodes << ", total time spent: " << totalTime / 1000000
       << " )";
  WriteLine(line.str());
  line.str("");
  // Nodes per microsecond are millions per second: 3000000 nodes in 2000000 microseconds print
  // about 1.5.
  line << "( MNPS = " << static_cast<double>(totalNodes) / (totalTime + TIME_EPSILON) << " )";
  WriteLine(line.str());
}
