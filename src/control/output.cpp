#include "control/output.h"
#include "search/worker.h"

#include <climits>
#include <cstdio>
#include <sstream>
#include <vector>

#include "control/clock.h"
#include "control/console.h"
#include "control/mode.h"
#include "core/draw.h"
#include "core/make_move.h"
#include "core/move_text.h"
#include "core/position.h"
#include "eval/psq.h"
#include "movegen/attacks.h"
#include "movegen/hash_move.h"
#include "search/pv_table.h"
#include "search/stats.h"
#include "search/tt.h"

namespace {

// Both colours print the same uppercase letter; codes 0 and 1 are unused.
constexpr char PIECE_LETTERS[] = "??KKQQRRBBNNPP";

// Times and rates are written as 32-bit integers; a clock far beyond any
// game must not make the conversion undefined.
int32_t ClampToInt32(double v) {
  if (!(v > INT_MIN)) return v != v ? 0 : INT_MIN;  // NaN reads as 0
  if (v >= INT_MAX) return INT_MAX;
  return static_cast<int32_t>(v);
}

int32_t ElapsedMs() { return ClampToInt32((searchTimer.ElapsedMicros() - searchStart) / 1000.0); }

std::string SquareText(int sq) {
  return std::string{static_cast<char>('a' + FileOf(sq)), static_cast<char>('1' + RankOf(sq))};
}

bool UciMode() { return uci; }

// Short algebraic form without check signs: OO, OOO, exd6, dxe8Q, Nbd2.
std::string ShortAlgebraic(Worker& w, Move move) {
  int from = w.pos.pieceLists[w.pos.wtm].square[MoveIndex(move)];
  int to = MoveTo(move);
  PieceCode mover = w.pos.board[from];
  char letter = PIECE_LETTERS[mover < sizeof PIECE_LETTERS - 1 ? mover : 0];
  bool capture = MoveFlags(move) & MOVE_CAPTURE;
  if (letter == 'K' && FileOf(from) == 4 && FileOf(to) == 6) return "OO";
  if (letter == 'K' && FileOf(from) == 4 && FileOf(to) == 2) return "OOO";
  std::string text;
  if (letter == 'P') {
    if (capture) text = std::string{static_cast<char>('a' + FileOf(from)), 'x'};
    text += SquareText(to);
    unsigned promo = MovePromo(move);
    if (promo != PROMO_NONE && promo < sizeof PROMO_LETTERS - 1)
      text += static_cast<char>(PROMO_LETTERS[promo] - 'a' + 'A');
    return text;
  }
  text = letter;
  text += Disambiguation(w, move);
  if (capture) text += 'x';
  return text + SquareText(to);
}

// Percentage of c relative to b, with 1 added to the base so it never
// divides by zero.
int32_t Percent(uint64_t c, uint64_t b) { return static_cast<int32_t>(c / (b / 100 + 1)); }

}  // namespace

void AppendStatistics(Worker& w, std::vector<std::string>& lines) {
  std::ostringstream out;
  auto line = [&out, &lines]() {
    lines.push_back(out.str());
    out.str("");
  };
  out << "( nodes = " << w.nodes << ", cuts = [";
  for (int k = 0; k < 5; k++) out << Percent(w.stats.cutsByIndex[k], w.stats.cuts) << " ";
  out << "]% )";
  line();
  out << "( q_nodes = " << w.stats.qNodes << ", q_cuts = [";
  for (int k = 0; k < 5; k++) out << Percent(w.stats.qCutsByIndex[k], w.stats.qCuts) << " ";
  out << "]%, q/n = " << Percent(w.stats.qNodes, w.nodes) << "% )";
  line();
  out << "( hash probes = " << w.stats.hashProbes
      << ", cutoffs by value = " << Percent(w.stats.hashCutoffs, w.stats.hashProbes)
      << "%, cutoffs by best move = " << Percent(w.stats.hashMoveCutoffs, w.stats.hashHits) << "% )";
  line();
  out << "( hash full = " << HashFullPercent() << "% (" << HashCount() << "/" << entryLimit
      << " entries )";
  line();
  out << "( null move probes = " << w.stats.nullProbes << ", cutoffs = " << Percent(w.stats.nullCutoffs, w.stats.nullProbes)
      << "% )";
  line();
  out << "( futility probes = " << w.stats.futilityProbes
      << ", hits = " << Percent(w.stats.futilityHits, w.stats.futilityProbes) << "% )";
  line();
  out << "( tSpent=" << tSpent / 1000000 << " )";
  line();
}

std::string UciScore(int16_t score) {
  if (score >= -(MATE_THRESHOLD - 1) && score <= MATE_THRESHOLD - 1)
    return "cp " + std::to_string(score);
  if (score <= 0) return "mate -" + std::to_string((score + MATE_SCORE + 1) / 2);
  return "mate " + std::to_string((MATE_SCORE + 1 - score) / 2);
}

std::string Disambiguation(Worker& w, Move move) {
  const PieceList& list = w.pos.pieceLists[w.pos.wtm];
  int self = MoveIndex(move);
  int from = list.square[self];
  int to = MoveTo(move);
  PieceType type = TypeOf(w.pos.board[from]);
  bool any = false, sameFile = false, sameRank = false;
  for (int i = list.First(); i != 0; i = list.next[i]) {
    int sq = list.square[i];
    if (i == self || TypeOf(w.pos.board[sq]) != type) continue;
    if (!(AttackMaskOf(sq, to) & AttackBit(type))) continue;
    if (sliderFlag[type] && !PathClear(w.pos, static_cast<Square>(sq), static_cast<Square>(to))) continue;
    any = true;
    sameFile |= FileOf(sq) == FileOf(from);
    sameRank |= RankOf(sq) == RankOf(from);
  }
  if (!any) return "";
  std::string fileText(1, static_cast<char>('a' + FileOf(from)));
  std::string rankText(1, static_cast<char>('1' + RankOf(from)));
  if (!sameFile) return fileText;
  if (!sameRank) return rankText;
  return fileText + rankText;
}

namespace {

// A GUI checks every move of a printed line and rejects the line at the
// first one it cannot play; the search's rows can hold such moves (the
// quiescence search does not refute every capture that exposes its own king).
// So the line ends before a move that is not legal where it would be played,
// and at the fifty-move draw: a GUI stops reading after it. A mate or a
// stalemate needs no test of its own: no move after it is legal.
//
// The line is played out once on the board and taken back: each move is
// written (when text is wanted) in the position it is played in.
int PlayLine(Worker& w, int row, std::string* text) {
  int n = w.pvTable[row].length;
  if (n > PV_MOVES_MAX) n = PV_MOVES_MAX;
  int made = 0;
  while (made < n && w.pos.ply <= STATE_PLY_MAX - 1) {
    Move move = w.pvTable[row].moves[made];
    if (!HashMoveValid(w.pos, move, w.pos.wtm)) break;
    std::string written;
    if (text)
      written = UciMode() ? CoordinateText(w.pos.pieceLists[w.pos.wtm].square[MoveIndex(move)], MoveTo(move),
                                           MovePromo(move))
                          : ShortAlgebraic(w, move);
    bool inCheck = SideToMoveInCheck(w.pos);
    MakeMove(w.pos, move);
    if (!MoveIsLegal(w.pos, move, inCheck)) {
      UnmakeMove(w.pos, move);
      break;
    }
    made++;
    if (text) *text += written + ' ';
    if (w.pos.reversibleMoves >= FIFTY_MOVE_PLIES) break;
  }
  for (int i = made - 1; i >= 0; i--) UnmakeMove(w.pos, w.pvTable[row].moves[i]);
  return made;
}

}  // namespace

int PlayablePvLength(Worker& w, int row) { return PlayLine(w, row, nullptr); }

std::string PvText(Worker& w, int row) {
  std::string text;
  PlayLine(w, row, &text);
  return text;
}

void PrintThinkingLine(Worker& w, int16_t score, unsigned depth) {
  int32_t ms = ElapsedMs();
  std::ostringstream line;
  if (UciMode()) {
    line << "info depth " << depth << " score " << UciScore(score) << " time " << ms
         << " nodes " << w.nodes << " pv " << PvText(w, 0);
  } else {
    char fields[64];
    std::snprintf(fields, sizeof fields, "%-4u%-7d%-8d%-12llu ", depth, static_cast<int>(score),
                  ms / 10, static_cast<unsigned long long>(w.nodes));
    line << fields << PvText(w, 0);
  }
  WriteLine(line.str());
}

void PrintCurrMove(Worker& w, Move move, unsigned number) {
  uint64_t n = w.nodes;
  double elapsed = searchTimer.ElapsedMicros() - searchStart;
  int32_t nps = ClampToInt32(static_cast<double>(n * 1000000) / (elapsed + 1.0));
  // Called with the move made: its origin is in the record of ply 1.
  std::string text = CoordinateText(w.pos.stateStack[1].from, MoveTo(move), MovePromo(move));
  std::ostringstream line;
  line << "info nodes " << n << " nps " << nps << " currmove " << text << " currmovenumber "
       << number << " hashfull " << HashFullPermille();
  WriteLine(line.str());
}

void PrintSearchStart() {
  std::ostringstream line;
  line << "( tRemain=" << timeRemains / 1000000 << ", t2thnk=" << t2thnk / 1000000
       << ", tExact = " << (tExact ? "true " : "false ") << " )";
  WriteLine(line.str());
  WriteLine("Ply Value  Time    Nodes        Principal Variation");
}

std::string BestMoveLine(Worker& w) {
  char best[MOVE_TEXT_SIZE];
  MoveToText(w.pos, w.pvTable[0].moves[0], w.pos.wtm, best);
  std::string line = std::string("bestmove ") + best;
  // The ponder move is the GUI's to play: only a legal one is named.
  if (PlayablePvLength(w, 0) > 1) {
    char ponder[MOVE_TEXT_SIZE];
    MoveToText(w.pos, w.pvTable[0].moves[1], 1 - w.pos.wtm, ponder);
    line += std::string(" ponder ") + ponder;
  }
  return line;
}

// Keeps an empty game from dividing by zero.
constexpr double TIME_EPSILON = 0.00001;

void WriteGameTotals(uint64_t totalNodes, double totalTime) {
  std::ostringstream line;
  line << "( Total node count: " << totalNodes << ", total time spent: " << totalTime / 1000000
       << " )";
  WriteLine(line.str());
  line.str("");
  line << "( MNPS = " << static_cast<double>(totalNodes) / (totalTime + TIME_EPSILON) << " )";
  WriteLine(line.str());
}
