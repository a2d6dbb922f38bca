// Two engines in one process, each searching on its own thread at once, one
// under UCI and one under xboard. An engine owns its game, settings,
// limits, table and workers, so each search finds exactly what it finds
// alone and ends as its own protocol says: a state shared by accident (a
// table, a setting, a counter) changes a node count or a result, and under
// ThreadSanitizer is reported as a race.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>

#include "base/console.h"
#include "engine/engine.h"
#include "engine/session.h"
#include "search/shared.h"

namespace {

struct SearchCase {
  const char* fen;
  int depth;
  int megabytes;  // a 1 MB table fills up, which changes the search
  bool uci;       // UCI reports the result; xboard plays it into the game
};

struct Outcome {
  uint64_t nodes;
  Move best;
  bool played;  // the game moved on
};

// One search to a fixed depth, from a new game set up from the case.
Outcome Search(Engine& engine, const SearchCase& c) {
  Worker& w = engine.MainWorker();
  engine.settings.uci = c.uci;
  engine.settings.xboard = !c.uci;
  ResizeHash(engine.shared, c.megabytes);
  NewGame(engine, w, engine.game);
  EXPECT_TRUE(SetupPosition(engine, engine.game, c.fen));
  SetEndlessClock(engine.limits);
  engine.tExact = false;
  engine.limits.maxSearchDepth = c.depth;
  engine.limits.maxNodes = 0;
  const uint64_t key = engine.game.hashKey;
  engine.controller.Think({});
  engine.controller.AwaitEnd();
  return {w.nodes, w.pvTable[0].length ? w.pvTable[0].moves[0] : MOVE_NONE,
          engine.game.hashKey != key};
}

TEST(TwoEngines, SearchAtOnceAsEachDoesAlone) {
  const SearchCase cases[2] = {
      {"r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1", 6, 64, true},
      {"2kr1bnr/pbpq4/2n1pp2/3p3p/3P1P1B/2N2N1Q/PPP3PP/2KR1B1R w - - 0 1", 6, 1, false},
  };
  auto first = std::make_unique<Engine>();
  auto second = std::make_unique<Engine>();
  Engine* engines[2] = {first.get(), second.get()};
  Outcome alone[2], together[2];
  // The xboard engine's move and set-up lines.
  for (Engine* engine : engines) engine->out.SetMuted(true);
  for (int i = 0; i < 2; i++) alone[i] = Search(*engines[i], cases[i]);
  std::thread other([&] { together[1] = Search(*engines[1], cases[1]); });
  together[0] = Search(*engines[0], cases[0]);
  other.join();
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE(cases[i].fen);
    EXPECT_GT(alone[i].nodes, 0u);
    EXPECT_EQ(together[i].nodes, alone[i].nodes);
    EXPECT_EQ(together[i].best, alone[i].best);
    EXPECT_EQ(together[i].played, !cases[i].uci);
    EXPECT_EQ(engines[i]->shared.entryLimit, cases[i].megabytes * ENTRIES_PER_MEGABYTE);
  }
}

}  // namespace
