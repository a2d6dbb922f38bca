#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/consistency.h"
#include "core/fen.h"
#include "engine/session.h"
#include "test_state.h"

namespace {

using FenGarbage = EngineTest;

// Random texts made of FEN characters and a few others, cut at any length,
// and mutations of valid texts: whatever the reader accepts must leave a
// consistent position, whatever it rejects must leave the old one.
TEST_F(FenGarbage, NeverBreaksThePosition) {
  const std::string alphabet = "kqrbnpKQRBNP12345678/ -wbKQkqa-h09i\t\rxz";
  const std::string valid[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - e3 99 50"};
  std::mt19937 rng(12345);
  NewGame(testEngine, w, pos);
  for (int round = 0; round < 20000; round++) {
    std::string text;
    if (round % 2 == 0) {
      size_t length = rng() % 90;
      for (size_t i = 0; i < length; i++) text += alphabet[rng() % alphabet.size()];
    } else {
      text = valid[rng() % 3];
      for (int edits = 1 + rng() % 3; edits > 0 && !text.empty(); edits--) {
        size_t at = rng() % text.size();
        switch (rng() % 3) {
          case 0: text[at] = alphabet[rng() % alphabet.size()]; break;
          case 1: text.erase(at, 1); break;
          default: text.resize(at); break;
        }
      }
    }
    const std::string before = FenString(pos);
    bool accepted = SetupPosition(testEngine, pos, text.c_str());
    std::string why;
    ASSERT_TRUE(PositionIsConsistent(pos, &why)) << '"' << text << "\": " << why;
    if (!accepted) {
      ASSERT_EQ(FenString(pos), before) << text;
    }
  }
}

}  // namespace
