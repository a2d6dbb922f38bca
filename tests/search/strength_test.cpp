#include "search/strength.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/controller.h"
#include "engine/session.h"
#include "movegen/move_text.h"
#include "protocol/move_input.h"
#include "search/clock.h"
#include "search/settings.h"
#include "test_state.h"

namespace {

// Weaker levels see less and forgive more, all the way down; the top of the
// scale is full strength.
TEST(StrengthPlan, WeakerLevelsSeeLessAndForgiveMore) {
  EXPECT_FALSE(PlanForElo(STRENGTH_ELO_MAX).limited);
  EXPECT_FALSE(PlanForElo(STRENGTH_ELO_MAX + 500).limited);
  StrengthPlan above = PlanForElo(STRENGTH_ELO_MAX - 1);
  ASSERT_TRUE(above.limited);
  for (int elo = STRENGTH_ELO_MAX - 25; elo >= STRENGTH_ELO_MIN; elo -= 25) {
    SCOPED_TRACE(elo);
    const StrengthPlan plan = PlanForElo(elo);
    ASSERT_TRUE(plan.limited);
    EXPECT_EQ(plan.elo, elo);
    EXPECT_LE(plan.nodes, above.nodes);
    EXPECT_GT(plan.nodes, 0u);
    EXPECT_GE(plan.temperature, above.temperature);
    EXPECT_GE(plan.lines, above.lines);
    EXPECT_GE(plan.lines, 2u);
    EXPECT_LE(plan.lines, static_cast<unsigned>(MAX_MULTI_PV));
    above = plan;
  }
  // Below the scale: its lowest level.
  EXPECT_EQ(PlanForElo(0).nodes, PlanForElo(STRENGTH_ELO_MIN).nodes);
}

// Skill Level spreads the scale evenly; with both set the weaker one
// counts; UCI_Elo counts only with UCI_LimitStrength.
TEST(StrengthPlan, SkillLevelAndUciEloAskForOneStrength) {
  EXPECT_EQ(EloOfSkillLevel(SKILL_LEVEL_MIN), STRENGTH_ELO_MIN);
  EXPECT_EQ(EloOfSkillLevel(SKILL_LEVEL_MAX), STRENGTH_ELO_MAX);
  for (int level = SKILL_LEVEL_MIN; level < SKILL_LEVEL_MAX; level++)
    EXPECT_LT(EloOfSkillLevel(level), EloOfSkillLevel(level + 1)) << level;
  const struct {
    bool limit;
    int elo, skill, requested;
  } cases[] = {
      {false, STRENGTH_ELO_DEFAULT, SKILL_LEVEL_MAX, STRENGTH_ELO_MAX},  // the defaults
      {false, 900, SKILL_LEVEL_MAX, STRENGTH_ELO_MAX},
      {true, 900, SKILL_LEVEL_MAX, 900},
      {false, 900, 0, STRENGTH_ELO_MIN},
      {true, 1800, 0, STRENGTH_ELO_MIN},
      {true, 900, 10, 900},
  };
  for (const auto& c : cases) {
    EngineSettings settings;
    settings.limitStrength = c.limit;
    settings.uciElo = c.elo;
    settings.skillLevel = c.skill;
    EXPECT_EQ(RequestedElo(settings), c.requested) << c.limit << " " << c.elo << " " << c.skill;
  }
  EXPECT_FALSE(PlanForElo(RequestedElo(EngineSettings{})).limited);
}

// Over many draws each candidate comes up as often as its weight says:
// e times less for every temperature it scores below the best.
TEST(StrengthChoice, CandidatesComeUpByTheirScores) {
  const Move moves[5] = {};
  const int16_t scores[] = {100, 100, 60, 20, -900};
  constexpr int TEMPERATURE = 40;
  constexpr int DRAWS = 40000;
  int counts[5] = {};
  for (uint64_t draw = 0; draw < DRAWS; draw++)
    counts[ChooseCandidate(moves, scores, 5, TEMPERATURE, draw)]++;
  double total = 0;
  double weights[5];
  for (int i = 0; i < 5; i++) total += weights[i] = std::exp(-(scores[0] - scores[i]) / 40.0);
  for (int i = 0; i < 5; i++) {
    SCOPED_TRACE(i);
    const double expected = DRAWS * weights[i] / total;
    EXPECT_NEAR(counts[i], expected, 4 * std::sqrt(expected) + 1);
  }
  // No temperature or a single candidate: the best, whatever the draw.
  for (uint64_t draw : {0ull, 1ull, ~0ull}) {
    EXPECT_EQ(ChooseCandidate(moves, scores, 5, 0, draw), 0u);
    EXPECT_EQ(ChooseCandidate(moves, scores, 1, TEMPERATURE, draw), 0u);
  }
}

// A promotion to less than a queen is played only as the best move, however
// close the others score.
TEST(StrengthChoice, UnderPromotionOnlyAsTheBest) {
  const Move knight = MakeMoveWord(56, 0, PROMO_KNIGHT), queen = MakeMoveWord(56, 0, PROMO_QUEEN),
             quiet = MakeMoveWord(20, 1, 0);
  const int16_t level[] = {50, 50, 50};
  bool chosen[3] = {};
  const Move below[] = {quiet, knight, queen};
  for (uint64_t draw = 0; draw < 1000; draw++)
    chosen[ChooseCandidate(below, level, 3, 200, draw)] = true;
  EXPECT_TRUE(chosen[0] && chosen[2]);
  EXPECT_FALSE(chosen[1]);
  const Move best[] = {knight, quiet};
  bool bestChosen = false;
  for (uint64_t draw = 0; draw < 100; draw++)
    bestChosen |= ChooseCandidate(best, level, 2, 200, draw) == 0;
  EXPECT_TRUE(bestChosen);
}

class StrengthSearch : public EngineTest {
 protected:
  // The game as the program starts it.
  void SetUp() override { NewGame(testEngine, w, testEngine.game); }
  // The engine's move in fen at the strength the settings give, with the
  // random source seeded with seed.
  std::string Play(const char* fen, uint64_t seed) {
    EXPECT_TRUE(SetupPosition(testEngine, testEngine.game, fen));
    testEngine.session.strengthRandom.seed(seed);
    testEngine.controller.Think({false, false});
    testEngine.controller.AwaitEnd();
    // The search's root: the game has its move played by now.
    if (w.pvTable[0].length == 0) return "none";
    return MoveText(w.pos, w.pvTable[0].moves[0]);
  }
  void SetElo(int elo) {
    testEngine.settings.limitStrength = true;
    testEngine.settings.uciElo = elo;
  }
};

const char* const OPEN_GAME = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";

// The weakest level spends a few hundred nodes and does not always play the
// same move; every move it plays is legal.
TEST_F(StrengthSearch, TheWeakestLevelSeesLittleAndVaries) {
  SetElo(STRENGTH_ELO_MIN);
  std::set<std::string> moves;
  for (uint64_t seed = 1; seed <= 12; seed++) {
    const std::string move = Play(OPEN_GAME, seed);
    moves.insert(move);
    EXPECT_TRUE(testEngine.shared.strength.limited);
    EXPECT_LT(w.nodes, 20 * PlanForElo(STRENGTH_ELO_MIN).nodes) << move;
    Position root = w.pos;
    EXPECT_TRUE(ParseMoveText(testEngine, root, move.c_str())) << move;
  }
  EXPECT_GE(moves.size(), 2u);
  // A GUI's node limit does not lengthen its sight.
  testEngine.limits.maxNodes = 1000000;
  Play(OPEN_GAME, 1);
  EXPECT_LT(w.nodes, 20 * PlanForElo(STRENGTH_ELO_MIN).nodes);
}

// Near the top a mate in one is never passed over.
TEST_F(StrengthSearch, AStrongLevelTakesTheMate) {
  SetElo(STRENGTH_ELO_MAX - 100);
  for (uint64_t seed = 1; seed <= 8; seed++)
    EXPECT_EQ(Play("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", seed), "a1a8") << seed;
}

// An analysis is never limited, and a limited search runs on one thread.
TEST_F(StrengthSearch, AnalysisPlaysAtFullStrengthAndLimitedOnOneThread) {
  SetElo(1200);
  testEngine.settings.searchThreads = 3;
  Play(OPEN_GAME, 1);
  EXPECT_TRUE(testEngine.shared.strength.limited);
  EXPECT_TRUE(w.helpers.empty());

  testEngine.controller.Analyse();
  EXPECT_FALSE(testEngine.shared.strength.limited);
  testEngine.controller.EndSilently();

  testEngine.settings.limitStrength = false;
  testEngine.settings.searchThreads = 1;
  testEngine.limits.maxSearchDepth = 3;
  Play(OPEN_GAME, 1);
  EXPECT_FALSE(testEngine.shared.strength.limited);
}

}  // namespace
