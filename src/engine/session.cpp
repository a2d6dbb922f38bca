#include "engine/session.h"

#include <cassert>
#include <chrono>
#include <cstring>

#include "core/consistency.h"
#include "core/fen.h"
#include "core/game_record.h"
#include "core/make_move.h"
#include "core/position.h"
#include "core/setup.h"
#include "core/snapshot.h"
#include "core/zobrist.h"
#include "engine/state.h"
#include "eval/psq.h"
#include "movegen/attacks.h"
#include "search/listener.h"
#include "search/worker.h"

namespace {

// After a game move the position is ply 0 again: the records and keys of
// the last game positions move down one slot to make room for the search.
void ShiftGameHistory(Position& pos) {
  std::memmove(&pos.stateStack[STATE_PLY_MIN], &pos.stateStack[STATE_PLY_MIN + 1],
               sizeof(BoardState) * (2 - STATE_PLY_MIN));
  pos.ply--;
}

void ShiftKeyHistory(Position& pos) {
  std::memmove(&pos.keyHistory[0], &pos.keyHistory[1], sizeof(uint64_t) * (KEY_HISTORY_PLY0 + 1));
}

}  // namespace

void InitEngineTables() {
  InitAttackTables();
  InitHashKeys();
  InitEvalTables();
}

void GameSession::SeedStrengthRandom() {
  // The clock as well, for a random device that is no such thing.
  const uint64_t now =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  strengthRandom.seed(std::random_device{}() ^ now);
}

void NewGame(EngineState& engine, Worker& w, Position& pos) {
  InitStartPosition(pos);
  SetStandardCastling(pos, engine.session.chess960);
  ComputeEvalSums(pos);
  pos.hashKey = CalcHashKey(pos);
  engine.record.Clear();
  assert(PositionIsConsistent(pos));
  w.nodes = 0;
  engine.shared.control.silentStop = false;
  engine.shared.control.stop = false;
  engine.session.totalNodes = 0;
  engine.tExact = false;
  engine.shared.time.tExact = false;
  engine.session.totalTime = 0.0;
  pos.gameMoves = 0;
  engine.session.resignCount = 0;
  engine.tSpent = 0.0;
  engine.shared.time.tSpent = 0.0;
}

void StartNewGame(EngineState& engine) {
  engine.session.forceMode = false;
  if (!engine.settings.uci) PrintGameTotals(engine);
  NewGame(engine, engine.MainWorker(), engine.game);
  engine.session.SeedStrengthRandom();
}

bool SetupPosition(EngineState& engine, Position& pos, const char* text) {
  // A GUI that sends a bad text keeps the game it had, not a half-read one.
  PositionSnapshot before;
  SavePosition(pos, before);
  if (!ReadFen(pos, text, engine.session.chess960)) {
    RestorePosition(pos, before);
    return false;
  }
  ComputeEvalSums(pos);
  pos.gameMoves = 0;
  engine.record.Clear();
  engine.tSpent = 0.0;
  engine.limits.timeRemains = engine.limits.timeBase;
  pos.hashKey = CalcHashKey(pos);
  assert(PositionIsConsistent(pos));
  return true;
}

void AdvanceGame(EngineState& engine, Position& pos, Move move) {
  MakeMove(pos, move);
  FastEvalUpdate(pos, move);
  int16_t fastOpn = pos.valOpn, fastEnd = pos.valEnd;
  ShiftGameHistory(pos);
  ComputeEvalSums(pos);
  // The incremental sums must agree with the board; a difference means a
  // fault in the engine, which the GUI is told about.
  if ((fastOpn != pos.valOpn || fastEnd != pos.valEnd) && engine.Listener())
    engine.Listener()->OnSumMismatch(fastOpn, fastEnd, pos.valOpn, pos.valEnd);
  ShiftKeyHistory(pos);
  pos.gameMoves++;
}

void PlayGameMove(EngineState& engine, Position& pos, Move move) {
  // Kept for take-backs: the game as it stood before this move.
  engine.record.Record(pos);
  AdvanceGame(engine, pos, move);
}

void PrintGameTotals(EngineState& engine) {
  if (engine.Listener())
    engine.Listener()->OnGameTotals(engine.session.totalNodes, engine.session.totalTime);
}
