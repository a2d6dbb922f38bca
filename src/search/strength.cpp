#include "search/strength.h"

#include <algorithm>
#include <cmath>

#include "search/settings.h"

namespace {

// The plan at a few strengths, weakest first; between two of them the
// sight grows by the same factor for every Elo point, and the rest in
// proportion. Set from matches against Stockfish's levels and between
// Vorpel's own.
struct StrengthAnchor {
  int elo;
  double nodes;
  unsigned lines;
  int temperature;
};
constexpr StrengthAnchor ANCHORS[] = {
    {STRENGTH_ELO_MIN, 1500, 4, 230},
    {950, 2800, 4, 125},
    {1150, 5000, 4, 90},
    {1350, 8000, 4, 60},
    {1500, 25000, 4, 38},
    {1700, 90000, 4, 21},
    {1900, 1000000, 4, 5},
    {STRENGTH_ELO_MAX, 2000000, 4, 3},
};
constexpr int ANCHOR_COUNT = sizeof ANCHORS / sizeof ANCHORS[0];

// A worse score is forgiven no further than this: a lost queen or a
// missed mate weigh the same, and the weights stay finite.
constexpr int MAX_COUNTED_GAP = 1000;

// A well-mixed number from the search's draw and the candidate count, so
// that nearby draws choose independently.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

}  // namespace

int EloOfSkillLevel(int level) {
  level = std::clamp(level, SKILL_LEVEL_MIN, SKILL_LEVEL_MAX);
  return STRENGTH_ELO_MIN + (STRENGTH_ELO_MAX - STRENGTH_ELO_MIN) * (level - SKILL_LEVEL_MIN) /
                                (SKILL_LEVEL_MAX - SKILL_LEVEL_MIN);
}

int RequestedElo(const EngineSettings& settings) {
  int elo = EloOfSkillLevel(settings.skillLevel);
  if (settings.limitStrength) elo = std::min(elo, settings.uciElo);
  return elo;
}

StrengthPlan PlanForElo(int elo) {
  StrengthPlan plan;
  if (elo >= STRENGTH_ELO_MAX) return plan;
  elo = std::max(elo, STRENGTH_ELO_MIN);
  int i = 0;
  while (i + 2 < ANCHOR_COUNT && ANCHORS[i + 1].elo <= elo) i++;
  const StrengthAnchor& low = ANCHORS[i];
  const StrengthAnchor& high = ANCHORS[i + 1];
  const double f = static_cast<double>(elo - low.elo) / (high.elo - low.elo);
  plan.limited = true;
  plan.elo = elo;
  plan.nodes = static_cast<uint64_t>(low.nodes * std::pow(high.nodes / low.nodes, f));
  plan.lines = f < 0.5 ? low.lines : high.lines;
  plan.temperature =
      static_cast<int>(std::lround(low.temperature + f * (high.temperature - low.temperature)));
  return plan;
}

unsigned ChooseCandidate(const Move* moves, const int16_t* scores, unsigned count, int temperature,
                         uint64_t draw) {
  if (count <= 1 || temperature <= 0) return 0;
  // 1. Each candidate's weight falls by e for every temperature it scores
  //    below the best; an under-promotion below the best weighs nothing.
  double weights[MAX_MULTI_PV];
  count = std::min(count, static_cast<unsigned>(MAX_MULTI_PV));
  double total = 0;
  for (unsigned i = 0; i < count; i++) {
    const int gap = std::min(scores[0] - scores[i], MAX_COUNTED_GAP);
    const unsigned promo = MovePromo(moves[i]);
    const bool underPromotion = i > 0 && promo != PROMO_NONE && promo != PROMO_QUEEN;
    weights[i] =
        underPromotion ? 0.0 : std::exp(-static_cast<double>(std::max(gap, 0)) / temperature);
    total += weights[i];
  }
  // 2. A point drawn evenly over the weights' sum names the candidate.
  const double point = std::ldexp(static_cast<double>(Mix(draw) >> 11), -53) * total;
  double sum = 0;
  for (unsigned i = 0; i < count; i++) {
    sum += weights[i];
    if (point < sum) return i;
  }
  return 0;
}
