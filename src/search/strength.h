// Playing weaker on purpose: the GUI's UCI_LimitStrength with UCI_Elo, and
// Skill Level, turned into how far a search may see and how it picks among
// its best moves. A limited search ranks a few candidate moves as several
// lines do, on a node budget that shortens its sight, and then draws one of
// them: the better a move scores, the likelier it is chosen, and the
// weaker the level, the more a worse score is forgiven. Full strength
// draws nothing and plays the search's own move.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "search/settings.h"

// What a limited search does; limited false: a search at full strength.
struct StrengthPlan {
  bool limited = false;
  int elo = STRENGTH_ELO_MAX;
  // The most nodes its search may spend (its sight).
  uint64_t nodes = 0;
  // The candidate moves it ranks.
  unsigned lines = 1;
  // How much a worse score is forgiven, in centipawns: a candidate that
  // scores this much below the best is e (2.718) times less likely.
  int temperature = 0;
};

// The Elo a Skill Level stands for.
int EloOfSkillLevel(int level);
// The strength the GUI asked for: the lower of UCI_Elo (when
// UCI_LimitStrength is on) and Skill Level's Elo; STRENGTH_ELO_MAX and
// above is full strength.
int RequestedElo(const EngineSettings& settings);
// The plan for a strength on the scale; full strength at the top.
StrengthPlan PlanForElo(int elo);

// Which of count candidates, their moves and scores best first, a limited
// search plays, drawn with draw, a fresh random number for each search. A
// promotion to less than a queen is no weaker player's mistake: it is
// chosen only as the best move.
unsigned ChooseCandidate(const Move* moves, const int16_t* scores, unsigned count, int temperature,
                         uint64_t draw);
