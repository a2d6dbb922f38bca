// The perft suites: positions with their leaf counts, one line each
// ("FEN ;D1 20 ;D2 400 ..."), a "#" line naming the next position.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

struct PerftCase {
  std::string name;
  std::string fen;
  std::vector<uint64_t> counts;  // counts[d - 1] is the count at depth d
};

inline std::vector<PerftCase> ReadPerftSuite(const char* path) {
  std::vector<PerftCase> suite;
  std::ifstream in(path);
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      name = line.substr(line.find_first_not_of("# "));
      continue;
    }
    PerftCase c;
    c.name = name;
    size_t field = line.find(';');
    c.fen = line.substr(0, line.find_last_not_of(' ', field - 1) + 1);
    while (field != std::string::npos) {
      size_t next = line.find(';', field + 1);
      std::string entry = line.substr(field + 1, next - field - 1);  // "D3 8902"
      unsigned depth = std::strtoul(entry.c_str() + 1, nullptr, 10);
      if (depth == c.counts.size() + 1)
        c.counts.push_back(std::strtoull(entry.c_str() + entry.find(' '), nullptr, 10));
      field = next;
    }
    suite.push_back(c);
  }
  return suite;
}

// The suites shipped with the tests (paths set by the build): standard
// chess, and Chess960 positions read in Chess960's castling set-up.
inline const std::vector<PerftCase>& PerftSuite() {
  static const std::vector<PerftCase> suite = ReadPerftSuite(VORPEL_PERFT_EPD);
  return suite;
}
inline const std::vector<PerftCase>& Chess960PerftSuite() {
  static const std::vector<PerftCase> suite = ReadPerftSuite(VORPEL_PERFT960_EPD);
  return suite;
}

// The depth a walk of c's tree goes to within a budget of leaves: the
// deepest whose count stays within it, and at least 1.
inline int DepthWithin(const PerftCase& c, uint64_t budget) {
  int depth = 1;
  while (depth < static_cast<int>(c.counts.size()) && c.counts[depth] <= budget) depth++;
  return depth;
}
