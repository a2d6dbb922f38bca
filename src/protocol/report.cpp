#include "protocol/report.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "base/console.h"
#include "core/draw.h"
#include "core/make_move.h"
#include "core/move_text.h"
#include "core/position.h"
#include "eval/psq.h"
#include "movegen/attacks.h"
#include "movegen/hash_move.h"
#include "search/clock.h"
#include "search/stats.h"
#include "search/tables.h"
#include "search/worker.h"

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

int32_t ElapsedMs(TimeManager& time) { return ClampToInt32(time.ElapsedMicros() / 1000.0); }

std::string SquareText(int sq) {
  return std::string{static_cast<char>('a' + FileOf(sq)), static_cast<char>('1' + RankOf(sq))};
}

// Short algebraic form without check signs: OO, OOO, exd6, dxe8Q, Nbd2.
std::string ShortAlgebraic(const Position& board, Move move) {
  int from = board.pieceLists[board.wtm].square[MoveIndex(move)];
  int to = MoveTo(move);
  PieceCode mover = board.board[from];
  char letter = PIECE_LETTERS[mover < sizeof PIECE_LETTERS - 1 ? mover : 0];
  bool capture = MoveFlags(move) & MOVE_CAPTURE;
  if (MoveFlags(move) & MOVE_CASTLE_K) return "OO";
  if (MoveFlags(move) & MOVE_CASTLE_Q) return "OOO";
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
  text += Disambiguation(board, move);
  if (capture) text += 'x';
  return text + SquareText(to);
}

// Percentage of c relative to b, with 1 added to the base so it never
// divides by zero.
int32_t Percent(uint64_t c, uint64_t b) { return static_cast<int32_t>(c / (b / 100 + 1)); }

}  // namespace

void AppendStatistics(const Worker& w, uint64_t nodes, std::vector<std::string>& lines) {
  std::ostringstream out;
  auto line = [&out, &lines]() {
    lines.push_back(out.str());
    out.str("");
  };
  out << "( nodes = " << nodes << ", cuts = [";
  for (int k = 0; k < 5; k++) out << Percent(w.stats.cutsByIndex[k], w.stats.cuts) << " ";
  out << "]% )";
  line();
  out << "( q_nodes = " << w.stats.qNodes << ", q_cuts = [";
  for (int k = 0; k < 5; k++) out << Percent(w.stats.qCutsByIndex[k], w.stats.qCuts) << " ";
  out << "]%, q/n = " << Percent(w.stats.qNodes, nodes) << "% )";
  line();
  out << "( hash probes = " << w.stats.hashProbes
      << ", cutoffs by value = " << Percent(w.stats.hashCutoffs, w.stats.hashProbes)
      << "%, cutoffs by best move = " << Percent(w.stats.hashMoveCutoffs, w.stats.hashHits)
      << "% )";
  line();
  out << "( hash full = " << HashFullPercent(w.shared) << "% (" << w.shared.table.Size() << "/"
      << w.shared.entryLimit << " entries )";
  line();
  out << "( null move probes = " << w.stats.nullProbes
      << ", cutoffs = " << Percent(w.stats.nullCutoffs, w.stats.nullProbes) << "% )";
  line();
  out << "( futility probes = " << w.stats.futilityProbes
      << ", hits = " << Percent(w.stats.futilityHits, w.stats.futilityProbes) << "% )";
  line();
  out << "( tSpent=" << w.shared.time.tSpent / 1000000 << " )";
  line();
}

std::string UciScore(int16_t score) {
  if (score >= -(MATE_THRESHOLD - 1) && score <= MATE_THRESHOLD - 1)
    return "cp " + std::to_string(score);
  if (score <= 0) return "mate -" + std::to_string((score + MATE_SCORE + 1) / 2);
  return "mate " + std::to_string((MATE_SCORE + 1 - score) / 2);
}

std::string Disambiguation(const Position& board, Move move) {
  const PieceList& list = board.pieceLists[board.wtm];
  int self = MoveIndex(move);
  int from = list.square[self];
  int to = MoveTo(move);
  PieceType type = TypeOf(board.board[from]);
  bool any = false, sameFile = false, sameRank = false;
  for (int i = list.First(); i != 0; i = list.next[i]) {
    int sq = list.square[i];
    if (i == self || TypeOf(board.board[sq]) != type) continue;
    if (!(AttackMaskOf(sq, to) & AttackBit(type))) continue;
    if (sliderFlag[type] && !PathClear(board, static_cast<Square>(sq), static_cast<Square>(to)))
      continue;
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
int PlayLine(Position& board, const PvRow& row, std::string* text, bool coordinates) {
  int n = row.length;
  if (n > PV_MOVES_MAX) n = PV_MOVES_MAX;
  int made = 0;
  while (made < n && board.ply <= STATE_PLY_MAX - 1) {
    Move move = row.moves[made];
    if (!HashMoveValid(board, move, board.wtm)) break;
    std::string written;
    if (text)
      written = coordinates
                    ? MoveTextFrom(board, move, board.pieceLists[board.wtm].square[MoveIndex(move)],
                                   board.wtm)
                    : ShortAlgebraic(board, move);
    bool inCheck = SideToMoveInCheck(board);
    MakeMove(board, move);
    if (!MoveIsLegal(board, move, inCheck)) {
      UnmakeMove(board, move);
      break;
    }
    made++;
    if (text) *text += written + ' ';
    if (board.reversibleMoves >= FIFTY_MOVE_PLIES) break;
  }
  for (int i = made - 1; i >= 0; i--) UnmakeMove(board, row.moves[i]);
  return made;
}

}  // namespace

int PlayablePvLength(const Position& root, const PvRow& row) {
  Position board = root;
  return PlayLine(board, row, nullptr, false);
}

std::string PvText(const Position& root, const PvRow& row, bool coordinates) {
  Position board = root;
  std::string text;
  PlayLine(board, row, &text, coordinates);
  return text;
}

void PrintThinkingLine(Output& out, SearchShared& shared, const ThinkingLine& t) {
  const bool uci = shared.settings.uci;
  if (!uci && !shared.settings.postThinking) return;
  int32_t ms = ElapsedMs(shared.time);
  std::ostringstream line;
  if (uci) {
    line << "info depth " << t.depth;
    if (t.multiPv != 0) line << " multipv " << t.multiPv;
    line << " score " << UciScore(t.score) << " time " << ms << " nodes " << t.nodes << " pv "
         << PvText(t.root, t.pv, uci);
  } else {
    char fields[64];
    std::snprintf(fields, sizeof fields, "%-4u%-7d%-8d%-12llu ", t.depth, static_cast<int>(t.score),
                  ms / 10, static_cast<unsigned long long>(t.nodes));
    line << fields << PvText(t.root, t.pv, uci);
  }
  out.WriteLine(line.str());
}

void PrintCurrMove(Output& out, const Worker& w, Move move, unsigned number, uint64_t nodes) {
  double elapsed = w.shared.time.ElapsedMicros();
  int32_t nps = ClampToInt32(static_cast<double>(nodes * 1000000) / (elapsed + 1.0));
  // Called with the move made: its origin is in the record of ply 1.
  std::string text = MoveTextFrom(w.pos, move, w.pos.stateStack[1].from, 1 - w.pos.wtm);
  std::ostringstream line;
  line << "info nodes " << nodes << " nps " << nps << " currmove " << text << " currmovenumber "
       << number << " hashfull " << HashFullPermille(w.shared);
  out.WriteLine(line.str());
}

void PrintSearchStart(Output& out, SearchShared& shared) {
  std::ostringstream line;
  line << "( tRemain=" << shared.limits.timeRemains / 1000000
       << ", t2thnk=" << shared.time.t2thnk / 1000000
       << ", tExact = " << (shared.time.tExact ? "true " : "false ") << " )";
  out.WriteLine(line.str());
  out.WriteLine("Ply Value  Time    Nodes        Principal Variation");
}

std::string BestMoveLine(const Position& root, const PvRow& pv) {
  char best[MOVE_TEXT_SIZE];
  MoveToText(root, pv.moves[0], root.wtm, best);
  std::string line = std::string("bestmove ") + best;
  // The ponder move is the GUI's to play: only a legal one is named.
  if (PlayablePvLength(root, pv) > 1) {
    char ponder[MOVE_TEXT_SIZE];
    MoveToText(root, pv.moves[1], 1 - root.wtm, ponder);
    line += std::string(" ponder ") + ponder;
  }
  return line;
}

void ProtocolReport::OnSearchStart() { PrintSearchStart(out_, shared_); }
void ProtocolReport::OnThinkingLine(const ThinkingLine& line) {
  PrintThinkingLine(out_, shared_, line);
}
void ProtocolReport::OnCurrentMove(const Worker& worker, Move move, unsigned number,
                                   uint64_t nodes) {
  PrintCurrMove(out_, worker, move, number, nodes);
}

void ProtocolReport::OnResult(const SearchResult& result) {
  const Position& root = result.worker.pos;
  const bool uci = shared_.settings.uci;
  if (result.resign) out_.WriteLine("resign");
  // No legal move: under UCI the null move; elsewhere a mate stands as the
  // resignation already written, a stalemate is claimed.
  if (result.pv.length == 0) {
    if (uci)
      out_.WriteLine("bestmove 0000");
    else if (!result.inCheck)
      out_.WriteLine("1/2-1/2 {Stalemate}");
    return;
  }
  if (uci) {
    out_.WriteLine(::BestMoveLine(root, result.pv));
    return;
  }
  // Chess960 castling goes to xboard as O-O and O-O-O.
  const Move move = result.pv.moves[0];
  char best[MOVE_TEXT_SIZE];
  if (root.castleSetup.chess960 && (MoveFlags(move) & (MOVE_CASTLE_K | MOVE_CASTLE_Q)))
    std::strcpy(best, CastleWord(move));
  else
    MoveToText(root, move, root.wtm, best);
  out_.WriteLine(std::string("move ") + best);
  // The console's statistics describe the search just ended.
  if (!shared_.settings.xboard) {
    std::vector<std::string> lines;
    ::AppendStatistics(result.worker, result.nodes, lines);
    for (const std::string& line : lines) out_.WriteLine(line);
  }
}

void ProtocolReport::OnGameTotals(uint64_t nodes, double micros) {
  WriteGameTotals(out_, nodes, micros);
}

void ProtocolReport::OnSumMismatch(int fastOpn, int fastEnd, int allOpn, int allEnd) {
  out_.WriteLine("telluser err02: wrong score. Fast: " + std::to_string(fastOpn) + "/" +
                 std::to_string(fastEnd) + ", all: " + std::to_string(allOpn) + "/" +
                 std::to_string(allEnd));
  out_.WriteLine("resign");
}

// Keeps an empty game from dividing by zero.
constexpr double TIME_EPSILON = 0.00001;

void WriteGameTotals(Output& out, uint64_t totalNodes, double totalTime) {
  std::ostringstream line;
  line << "( Total node count: " << totalNodes << ", total time spent: " << totalTime / 1000000
       << " )";
  out.WriteLine(line.str());
  line.str("");
  line << "( MNPS = " << static_cast<double>(totalNodes) / (totalTime + TIME_EPSILON) << " )";
  out.WriteLine(line.str());
}
