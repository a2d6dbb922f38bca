#include "app/bench.h"

#include <cstdint>
#include <memory>
#include <string>

#include "base/console.h"
#include "base/timer.h"
#include "engine/engine.h"
#include "engine/session.h"
#include "protocol/report.h"
#include "search/clock.h"
#include "search/shared.h"

namespace {

constexpr int BENCH_DEPTH = 8;

// Openings, middlegames with both kings castled and uncastled, tactical
// positions, pawn and piece endgames, promotions and en passant.
const char* const BENCH_POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/5N2/PP2PPPP/RNBQKB1R w KQkq - 0 4",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
    "2r3k1/pp3ppp/4p3/3pP3/3P4/1P3N2/P4PPP/2R3K1 w - - 0 20",
    "8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1",
    "8/5pk1/6p1/8/3P4/6P1/5PK1/8 w - - 0 40",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/8/8/4k3/8/8/3QK3/8 w - - 0 1",
    "8/8/8/8/8/5k2/4p3/4K3 b - - 0 1",
    "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 0 7",
    "3r1rk1/1pq2ppp/p1n1pn2/8/2PP4/P1B2N2/4BPPP/R2Q1RK1 w - - 0 16",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "2kr3r/ppp2ppp/2n5/2b1P3/4n3/2N2N2/PPP2PPP/R1B1KB1R w KQ - 0 10",
    "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - - 0 1",
    "3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w - - 0 1",
    "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1",
    "rnbqkb1r/p3pppp/1p6/2ppP3/3N4/2P5/PPP1QPPP/R1B1KB1R w KQkq - 0 1",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1",
    "2r3k1/pppR1pp1/4p3/4P1P1/5P2/1P4K1/P1P5/8 w - - 0 1",
    "1nk1r1r1/pp2n1pp/4p3/q2pPp1N/b1pP1P2/B1P2R2/2P1B1PP/R2Q2K1 w - - 0 1",
    "4b3/p3kp2/6p1/3pP2p/2pP1P2/4K1P1/P3N2P/8 w - - 0 1",
    "2kr1bnr/pbpq4/2n1pp2/3p3p/3P1P1B/2N2N1Q/PPP3PP/2KR1B1R w - - 0 1",
    "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
    "8/P7/8/8/8/8/6k1/4K3 w - - 0 1",
};

}  // namespace

void RunBench(Engine& engine) {
  // On an engine of its own, one thread, one line and the default table,
  // whatever the user chose: the count is the engine's signature. Its
  // output is muted, the user's is not.
  auto bench = std::make_unique<Engine>();
  ProtocolReport report(bench->shared, bench->out);
  bench->SetListener(&report);
  bench->out.SetMuted(true);
  bench->settings.uci = true;  // the result is reported, not played
  Worker& w = bench->MainWorker();
  uint64_t total = 0;
  Timer timer;
  timer.Start();
  for (const char* fen : BENCH_POSITIONS) {
    NewGame(*bench, w, bench->game);
    SetupPosition(*bench, bench->game, fen);
    // Depth only: an endless clock, as a GUI's "go depth" gives.
    SetEndlessClock(bench->limits);
    bench->tExact = false;
    bench->limits.maxSearchDepth = BENCH_DEPTH;
    bench->limits.maxNodes = 0;
    bench->controller.Think({});
    bench->controller.AwaitEnd();
    total += w.nodes;
  }
  double micros = timer.ElapsedMicros();
  bench.reset();
  // The user's game starts again, as new would start it (without its totals).
  NewGame(engine, engine.MainWorker(), engine.game);

  uint64_t nps = micros > 0 ? static_cast<uint64_t>(static_cast<double>(total) * 1e6 / micros) : 0;
  engine.out.WriteLine(std::to_string(sizeof BENCH_POSITIONS / sizeof BENCH_POSITIONS[0]) +
                       " positions searched to depth " + std::to_string(BENCH_DEPTH));
  engine.out.WriteLine(std::to_string(total) + " nodes " + std::to_string(nps) + " nps");
}

void CmdBench(Engine& engine, const std::string&) { RunBench(engine); }
