#!/usr/bin/env python3
"""A randomised GUI that plays the engine over standard input and output and
checks every reply against a model of the engine's state.

Usage:
  gui_driver.py ENGINE [--sequences N] [--seed S] [--start K] [--threads-max T]
                [--time-scale F] [--pace F] [--search-scale F] [--jobs J]
                [--transcript-dir DIR] [--verbose]
  gui_driver.py --self-test

Each sequence starts the engine afresh, speaks xboard or UCI to it (now and
then switching protocol on the way), sets a thread count, and sends a random
run of commands with short random pauses, the way a GUI, a match runner or a
hurried user would: searches under small limits, pondering, analysis, stops,
take-backs, new positions, pings and settings while a search runs. It ends
with quit or by closing the input. What is checked, with the command x state
table of doc/commands.md as the reference:

  1. each isready gets readyok and each ping N its pong N, in order, in time;
  2. one bestmove per UCI go (also for a go that waited behind a search),
     none during go ponder / go infinite before stop or ponderhit, none
     without a go;
  3. xboard: one move per turn of the engine's own, none in force mode or
     analysis; after ? the move comes at once;
  4. every move the engine prints (move, bestmove, ponder) is legal in the
     position the model holds;
  5. after quit or the end of input the program exits, status 0, with
     nothing on standard error;
  6. every output line is whole and of a known form, and no command the
     table says is carried out is answered "Unknown command".

Where the table leaves timing open (thinking lines, info strings, refusals)
the model accepts what comes. Sequence K of seed S always sends the same
choices for the same replies: rerun one with --seed S --start K
--sequences 1. A failed sequence prints its transcript (times in seconds
from the engine's start; '>' sent, '<' received); --transcript-dir also
writes it to a file. The last line is "N sequences, M commands sent,
F failed"; the exit status is 1 when a sequence failed.

--self-test checks the model's move generator against the perft counts
(depths 1-3) of tests/movegen/perft.epd.
"""

import argparse
import concurrent.futures
import os
import queue
import random
import re
import subprocess
import sys
import threading
import time

# ---------------------------------------------------------------------------
# The model's chess: a 0x88 board, legal moves by making each pseudo-legal
# move and looking at the mover's king.

START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
KNIGHT = (33, 31, 18, 14, -33, -31, -18, -14)
KING = (1, -1, 16, -16, 17, 15, -17, -15)
BISHOP = (17, 15, -17, -15)
ROOK = (1, -1, 16, -16)


def sq_name(s):
    return "abcdefgh"[s & 7] + str((s >> 4) + 1)


def sq_parse(text):
    return (int(text[1]) - 1) * 16 + "abcdefgh".index(text[0])


class Pos:
    __slots__ = ("b", "white", "castle", "ep", "half", "full")

    def __init__(self, fen=START_FEN):
        fields = fen.split()
        self.b = ["."] * 128
        rows = fields[0].split("/")
        if len(rows) != 8:
            raise ValueError(fen)
        for r, row in enumerate(rows):
            f = 0
            for c in row:
                if c.isdigit():
                    f += int(c)
                else:
                    self.b[(7 - r) * 16 + f] = c
                    f += 1
        self.white = fields[1] == "w"
        self.castle = "" if fields[2] == "-" else fields[2]
        self.ep = None if fields[3] == "-" else sq_parse(fields[3])
        self.half = int(fields[4]) if len(fields) > 4 else 0
        self.full = int(fields[5]) if len(fields) > 5 else 1

    def copy(self):
        p = Pos.__new__(Pos)
        p.b = self.b[:]
        p.white, p.castle, p.ep, p.half, p.full = (
            self.white, self.castle, self.ep, self.half, self.full)
        return p

    def fen(self):
        rows = []
        for r in range(7, -1, -1):
            row, empty = "", 0
            for f in range(8):
                c = self.b[r * 16 + f]
                if c == ".":
                    empty += 1
                else:
                    row += (str(empty) if empty else "") + c
                    empty = 0
            rows.append(row + (str(empty) if empty else ""))
        return "%s %s %s %s %d %d" % ("/".join(rows), "w" if self.white else "b",
                                      self.castle or "-",
                                      sq_name(self.ep) if self.ep is not None else "-",
                                      self.half, self.full)

    def attacked(self, s, by_white):
        b = self.b
        pawn, knight, king = ("P", "N", "K") if by_white else ("p", "n", "k")
        bq, rq = ("BQ", "RQ") if by_white else ("bq", "rq")
        for d in ((-15, -17) if by_white else (15, 17)):
            t = s + d
            if not t & 0x88 and b[t] == pawn:
                return True
        for d in KNIGHT:
            t = s + d
            if not t & 0x88 and b[t] == knight:
                return True
        for d in KING:
            t = s + d
            if not t & 0x88 and b[t] == king:
                return True
        for dirs, pieces in ((BISHOP, bq), (ROOK, rq)):
            for d in dirs:
                t = s + d
                while not t & 0x88:
                    c = b[t]
                    if c != ".":
                        if c in pieces:
                            return True
                        break
                    t += d
        return False

    def king_square(self, white):
        k = "K" if white else "k"
        for s in range(128):
            if not s & 0x88 and self.b[s] == k:
                return s
        return None

    def in_check(self):
        k = self.king_square(self.white)
        return k is not None and self.attacked(k, not self.white)

    def pseudo(self):
        b, white, moves = self.b, self.white, []
        own = str.isupper if white else str.islower
        for s in range(128):
            if s & 0x88:
                continue
            c = b[s]
            if c == "." or not own(c):
                continue
            p = c.upper()
            if p == "P":
                up = 16 if white else -16
                last = 7 if white else 0
                start = 1 if white else 6
                t = s + up
                if not t & 0x88 and b[t] == ".":
                    self._pawn_to(moves, s, t, last)
                    if (s >> 4) == start and b[t + up] == ".":
                        moves.append((s, t + up, ""))
                for t in (s + up - 1, s + up + 1):
                    if t & 0x88:
                        continue
                    if (b[t] != "." and not own(b[t])) or t == self.ep:
                        self._pawn_to(moves, s, t, last)
            elif p in "NK":
                for d in (KNIGHT if p == "N" else KING):
                    t = s + d
                    if not t & 0x88 and (b[t] == "." or not own(b[t])):
                        moves.append((s, t, ""))
            else:
                dirs = BISHOP if p == "B" else ROOK if p == "R" else KING
                for d in dirs:
                    t = s + d
                    while not t & 0x88:
                        if b[t] == ".":
                            moves.append((s, t, ""))
                        else:
                            if not own(b[t]):
                                moves.append((s, t, ""))
                            break
                        t += d
        # Castling: rights, empty squares, king not in check nor passing an
        # attacked square.
        rank = 0 if white else 0x70
        k = "K" if white else "k"
        if b[rank + 4] == k:
            for right, rook_sq, empty, path in ((("K" if white else "k"), 7, (5, 6), (4, 5, 6)),
                                                (("Q" if white else "q"), 0, (1, 2, 3), (4, 3, 2))):
                if right in self.castle and b[rank + rook_sq] == ("R" if white else "r") and \
                        all(b[rank + f] == "." for f in empty) and \
                        not any(self.attacked(rank + f, not white) for f in path):
                    moves.append((rank + 4, rank + path[2], ""))
        return moves

    @staticmethod
    def _pawn_to(moves, s, t, last):
        if (t >> 4) == last:
            for promo in "qrbn":
                moves.append((s, t, promo))
        else:
            moves.append((s, t, ""))

    def make(self, m):
        s, t, promo = m
        p = self.copy()
        b = p.b
        c = b[s]
        capture = b[t] != "."
        if c in "Pp" and t == self.ep and not capture:
            b[t + (-16 if self.white else 16)] = "."
            capture = True
        b[t] = (promo.upper() if self.white else promo) if promo else c
        b[s] = "."
        if c in "Kk" and abs(t - s) == 2:
            rank = s & 0x70
            if t > s:
                b[rank + 5], b[rank + 7] = b[rank + 7], "."
            else:
                b[rank + 3], b[rank] = b[rank], "."
        p.ep = (s + t) // 2 if c in "Pp" and abs(t - s) == 32 else None
        lost = ""
        for sq, rights in ((4, "KQ"), (0x74, "kq"), (0, "Q"), (7, "K"), (0x70, "q"), (0x77, "k")):
            if s == sq or t == sq:
                lost += rights
        p.castle = "".join(r for r in self.castle if r not in lost)
        p.half = 0 if capture or c in "Pp" else self.half + 1
        if not self.white:
            p.full += 1
        p.white = not self.white
        return p

    def legal(self):
        out = []
        for m in self.pseudo():
            after = self.make(m)
            k = after.king_square(self.white)
            if k is not None and not after.attacked(k, after.white):
                out.append(m)
        return out

    def legal_texts(self):
        return {move_text(m): m for m in self.legal()}


def move_text(m):
    return sq_name(m[0]) + sq_name(m[1]) + m[2]


def perft(pos, depth):
    moves = pos.legal()
    if depth == 1:
        return len(moves)
    return sum(perft(pos.make(m), depth - 1) for m in moves)


def self_test(epd):
    failed = checked = 0
    with open(epd, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = line.split(";")
            fen = fields[0].strip()
            pos = Pos(fen)
            if pos.fen().split()[:4] != fen.split()[:4]:
                print("FEN round trip: %s -> %s" % (fen, pos.fen()))
                failed += 1
            for field in fields[1:]:
                word, count = field.split()
                depth = int(word[1:])
                if depth > 3:
                    continue
                got = perft(pos, depth)
                checked += 1
                if got != int(count):
                    failed += 1
                    print("perft %d of %s: %d, expected %s" % (depth, fen, got, count))
    print("self-test: %d perft counts checked, %d wrong" % (checked, failed))
    return 1 if failed or not checked else 0


# ---------------------------------------------------------------------------
# What a whole output line may look like. A line of two halves
# ("0readyok", "info depth 3 ... pv e2e4 pong 4") matches none of these.

MOVE = r"[a-h][1-8][a-h][1-8][qrbn]?"
SAN = r"(?:[KQRBN]?[a-h]?[1-8]?x?[a-h][1-8](?:=?[QRBN])?[+#]?|O-O(?:-O)?|OO|OOO)[+#]?"
LINE_FORMS = [re.compile(p + r"\Z") for p in (
    r"readyok", r"uciok", r"id (?:name|author) \S.*", r"option name \S.* type \S.*",
    r"bestmove (?:%s|0000|\(none\))(?: ponder %s)?" % (MOVE, MOVE),
    r"move %s" % MOVE, r"pong -?\d+", r"feature .*", r"telluser.*", r"tellusererror.*",
    r"Error \([^()]*\): .*", r"resign", r"(?:1-0|0-1|1/2-1/2) \{[^{}]*\}",
    r" *\d+ +-?\d+ +\d+ +\d+(?: +%s)* *" % SAN,
    r"Unknown command: .*", r"Illegal move.*", r"Illegal position.*",
    r"\( [^()]*(?:\([^()]*\)[^()]*)* \)", r"Ply Value  Time    Nodes        Principal Variation",
    r"[1-8pnbrqkPNBRQK]+(?:/[1-8pnbrqkPNBRQK]+){7} [wb] (?:-|[KQkqA-Ha-h]+) (?:-|[a-h][36])"
    r"(?: \d+ \d+)?",
    r"Fast eval: -?\d+ / -?\d+", r"Eval: -?\d+", r"\(positive is white advantage\)",
    r"hash key = 0x[0-9a-f]+", r"stat01: .*", r"# .*",
)]
INFO_INT = {"depth", "seldepth", "multipv", "time", "nodes", "nps", "hashfull", "tbhits",
            "currmovenumber", "cpuload", "sbhits"}
MOVE_RE = re.compile(MOVE + r"\Z")
INT_RE = re.compile(r"-?\d+\Z")
FEN_RE = re.compile(
    r"[1-8pnbrqkPNBRQK]+(?:/[1-8pnbrqkPNBRQK]+){7} [wb] (?:-|[KQkqA-Ha-h]+) (?:-|[a-h][36])")


def info_well_formed(line):
    words = line.split(" ")
    if words[0] != "info" or len(words) < 2:
        return False
    i = 1
    while i < len(words):
        w = words[i]
        if w == "string":
            return i + 1 < len(words)
        if w in INFO_INT:
            if i + 1 >= len(words) or not INT_RE.match(words[i + 1]):
                return False
            i += 2
        elif w == "score":
            if i + 2 >= len(words) or words[i + 1] not in ("cp", "mate") or \
                    not INT_RE.match(words[i + 2]):
                return False
            i += 3
            if i < len(words) and words[i] in ("lowerbound", "upperbound"):
                i += 1
        elif w == "currmove":
            if i + 1 >= len(words) or not MOVE_RE.match(words[i + 1]):
                return False
            i += 2
        elif w in ("pv", "refutation", "currline"):
            rest = [x for x in words[i + 1:] if x]
            return all(MOVE_RE.match(x) for x in rest)
        else:
            return False
    return True


def well_formed(line):
    if line.startswith("info"):
        return info_well_formed(line.rstrip(" "))
    return any(form.match(line) for form in LINE_FORMS)


# ---------------------------------------------------------------------------
# Positions for setboard and position fen: the perft suite's and random games.

def load_fens(epd):
    fens = []
    try:
        with open(epd, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line and not line.startswith("#"):
                    fens.append(line.split(";")[0].strip())
    except OSError:
        pass
    return fens or [START_FEN]


def random_game(rng, pos, plies):
    moves = []
    for _ in range(plies):
        legal = pos.legal()
        if not legal:
            break
        m = rng.choice(legal)
        moves.append(move_text(m))
        pos = pos.make(m)
    return pos, moves


class Failure(Exception):
    pass


class Sequence:
    """One engine process, one random session, the model beside it."""

    def __init__(self, engine, seed, index, opts, fens):
        self.engine = engine
        self.seed, self.index = seed, index
        self.rng = random.Random("%s-%d" % (seed, index))
        self.opts = opts
        self.fens = fens
        scale = opts.time_scale
        self.reply_bound = 5.0 * scale      # readyok, pong, uciok, feature
        self.search_bound = 15.0 * scale    # a search under the driver's small limits
        self.prompt_bound = 2.5 * scale     # stop / ? / ponderhit on a ponder search
        self.exit_bound = 5.0 * scale
        self.transcript = []
        self.failures = []
        self.sent = 0
        self.lines = queue.Queue()
        self.t0 = time.monotonic()
        self.ping_counter = 0
        self.search_ids = 0
        # The game as the engine should hold it, and its history since the
        # last new / setboard (for undo and remove).
        self.game = Pos()
        self.history = []
        self.protocol = None
        # UCI: the gos whose bestmove is still to come, in order; each
        # {id, kind: finite|ponder|infinite, released, pos, legal, start}.
        self.gos = []
        self.waiting = []          # go ids that wait-class commands sit behind
        self.uci_line = (None, [])  # the last position command: base FEN, moves
        self.uci_next = None       # the bestmove of that position, to extend it
        # xboard.
        self.xb_search = None      # {id, pos, legal, deadline, prompt}
        self.xb_force = False
        self.xb_analyse = False
        self.xb_hard = False
        self.stray = None          # a move that may already be on its way
        self.readies = []          # send times of unanswered isready
        self.pings = []            # {n, sent, after: search id or None}
        self.ended_at = {}         # search id -> time its result arrived
        # What each fen sent is to show, in order (None: not checked, the
        # game being in doubt then).
        self.fen_expect = []
        self.valid_lines = {}      # sent line -> True when "Unknown command" is wrong
        self.syncs = []            # [{kind, sent}] replies a sync waits for
        self.quitting = False

    # -- plumbing --------------------------------------------------------

    def now(self):
        return time.monotonic() - self.t0

    def fail(self, text):
        self.failures.append("%.3f %s" % (self.now(), text))
        raise Failure(text)

    def send(self, line, done=True):
        if done:
            self.valid_lines[line] = True
        self.transcript.append((self.now(), ">", line))
        self.sent += 1
        try:
            self.proc.stdin.write((line + "\n").encode())
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            self.fail("the engine's input closed early (the program ended?) at: " + line)

    def reader(self, stream):
        buf = b""
        while True:
            chunk = stream.read1(65536) if hasattr(stream, "read1") else stream.read(65536)
            if not chunk:
                break
            buf += chunk
            while b"\n" in buf:
                raw, buf = buf.split(b"\n", 1)
                self.lines.put((time.monotonic() - self.t0, raw.decode("utf-8", "replace")))
        if buf:
            self.lines.put((time.monotonic() - self.t0, "\0partial:" + buf.decode("utf-8", "replace")))
        self.lines.put((time.monotonic() - self.t0, None))

    def err_reader(self, stream):
        self.stderr_data = stream.read()

    def pump(self, seconds, until=None):
        """Reads and checks output for up to `seconds`, or until until()."""
        end = time.monotonic() + seconds
        while True:
            if until is not None and until():
                return True
            left = end - time.monotonic()
            if left <= 0:
                self.check_deadlines()
                return until is None
            try:
                t, line = self.lines.get(timeout=min(left, 0.05))
            except queue.Empty:
                self.check_deadlines()
                continue
            if line is None:
                self.eof = True
                if not self.quitting:
                    self.fail("the engine's output ended without quit")
                return until is None or until()
            self.receive(t, line)

    # -- checks on each output line --------------------------------------

    def receive(self, t, line):
        self.transcript.append((t, "<", line))
        if line.startswith("\0partial:"):
            self.fail("output ended inside a line: " + repr(line[9:]))
        if not well_formed(line):
            self.fail("malformed output line: " + repr(line))
        words = line.split()
        head = words[0] if words else ""
        if line == "readyok":
            if not self.readies:
                self.fail("readyok without isready")
            self.readies.pop(0)
        elif head == "pong":
            self.on_pong(int(words[1]))
        elif head == "bestmove":
            self.on_bestmove(t, words)
        elif head == "move":
            self.on_move(t, words[1])
        elif line == "uciok" or (head == "feature" and "done=1" in line):
            kind = "uciok" if line == "uciok" else "feature"
            for s in self.syncs:
                if s["kind"] == kind:
                    self.syncs.remove(s)
                    break
            self.stray = None
        elif line.startswith("Unknown command: "):
            text = line[len("Unknown command: "):]
            if self.valid_lines.get(text):
                self.fail("'Unknown command' for a command carried out in this state: " + text)
        elif FEN_RE.match(line) and self.fen_expect:
            want = self.fen_expect.pop(0)
            if want is not None and line.split()[:3] != want.split()[:3]:
                self.fail("fen shows %s, the game is %s" % (line, want))

    def drain_after_failure(self):
        """Keeps what the engine still says, for the report."""
        end = time.monotonic() + 0.5
        while time.monotonic() < end:
            try:
                t, line = self.lines.get(timeout=0.05)
            except queue.Empty:
                continue
            if line is None:
                break
            self.transcript.append((t, "<", line))

    def check_legal(self, text, legal, what):
        if text not in legal:
            self.fail("%s %s is not legal in %s" % (what, text, legal.get("\0fen", "?")))

    def on_bestmove(self, t, words):
        if not self.gos:
            self.fail("bestmove without a go waiting for one")
        g = self.gos.pop(0)
        if g["kind"] != "finite" and not g["released"] and not self.quitting:
            self.fail("bestmove during go %s before stop or ponderhit" % g["kind"])
        self.ended_at[g["id"]] = t
        legal = g["legal"]
        best = words[1]
        if len(legal) == 1:  # only the FEN key: no legal move
            if best not in ("0000", "(none)"):
                self.fail("bestmove %s in a position without legal moves %s" % (best, legal["\0fen"]))
            return
        if best not in legal and any(best in later["legal"] for later in self.gos):
            self.fail("bestmove %s is not legal in %s, but in the position of a later go: "
                      "a go before it got no bestmove" % (best, legal["\0fen"]))
        self.check_legal(best, legal, "bestmove")
        if len(words) >= 4:
            after = g["pos"].make(legal[best])
            after_legal = after.legal_texts()
            after_legal["\0fen"] = after.fen()
            self.check_legal(words[3], after_legal, "ponder move (after %s)" % best)
        if g.get("line") == self.uci_line:
            self.uci_next = best
        if self.gos:
            self.gos[0]["start"] = max(self.gos[0]["start"], t)

    def on_move(self, t, text):
        if self.stray is not None:
            stray, self.stray = self.stray, None
            self.check_legal(text, stray["legal"], "move (of a search just ended)")
            if stray["apply"]:
                self.play_engine_move(stray["pos"], stray["legal"][text])
            return
        s = self.xb_search
        if s is None and self.gos:
            self.fail("move %s where a UCI go's bestmove was due" % text)
        if s is None:
            why = ("in analysis" if self.xb_analyse else "in force mode" if self.xb_force
                   else "when it was not the engine's turn")
            self.fail("move %s %s" % (text, why))
        self.check_legal(text, s["legal"], "move")
        self.ended_at[s["id"]] = t
        self.xb_search = None
        self.play_engine_move(s["pos"], s["legal"][text])

    def play_engine_move(self, pos, m):
        self.game = pos.make(m)
        self.history.append(pos)

    def on_pong(self, n):
        if not self.pings:
            self.fail("pong %d without a ping" % n)
        p = self.pings.pop(0)
        if p["n"] != n:
            self.fail("pong %d where pong %d was due (out of order)" % (n, p["n"]))
        after = p["after"]
        if after is not None and after not in self.ended_at and not self.quitting:
            self.fail("pong %d came before the move of the search it was sent behind" % n)

    def check_deadlines(self):
        now = self.now()
        if self.readies and now > self.readies[0] + self.reply_bound:
            self.fail("no readyok within %.1f s of isready" % self.reply_bound)
        for p in self.pings:
            start = p["sent"] if p["after"] is None else self.ended_at.get(p["after"])
            if start is not None and now > max(start, p["sent"]) + self.reply_bound:
                self.fail("no pong %d within %.1f s" % (p["n"], self.reply_bound))
            break
        for s in self.syncs:
            if now > s["sent"] + self.reply_bound:
                self.fail("no %s within %.1f s" % (s["kind"], self.reply_bound))
        if self.gos:
            g = self.gos[0]
            if g["kind"] == "finite" or g["released"]:
                bound = g.get("prompt") or self.search_bound
                if now > g["start"] + bound:
                    self.fail("no bestmove within %.1f s of go%s" % (
                        bound, " and stop" if g.get("prompt") else ""))
        s = self.xb_search
        if s is not None and s["legal"] and len(s["legal"]) > 1:
            if now > s["deadline"]:
                self.fail("no move within %.1f s of the engine's turn" % self.search_bound)
            if s.get("prompt") and now > s["prompt"]:
                self.fail("no move within %.1f s of ?" % self.prompt_bound)

    # -- model helpers ---------------------------------------------------

    def legal_of(self, pos):
        legal = pos.legal_texts()
        legal["\0fen"] = pos.fen()
        return legal

    def new_search_id(self):
        self.search_ids += 1
        return self.search_ids

    def uci_queue_busy(self):
        """Commands wait in the engine behind the running search."""
        if len(self.gos) > 1:
            return True
        live = {g["id"] for g in self.gos}
        self.waiting = [w for w in self.waiting if w in live]
        return bool(self.waiting)

    def open_endless(self):
        return [g for g in self.gos if g["kind"] != "finite" and not g["released"]]

    def xb_start_search(self):
        legal = self.legal_of(self.game)
        self.xb_search = {"id": self.new_search_id(), "pos": self.game, "legal": legal,
                          "deadline": self.now() + self.search_bound}
        if len(legal) == 1:
            # No legal move: the engine says resign or a result instead.
            self.xb_search = None

    def xb_end_search(self, apply):
        """The running own search ends without a move; one may already be out."""
        s = self.xb_search
        if s is None:
            return False
        self.xb_search = None
        # A ping sent behind it is answered once the command that ended it is done.
        self.ended_at[s["id"]] = self.now()
        self.stray = {"legal": s["legal"], "pos": s["pos"], "apply": apply}
        return True

    def sync_ping(self):
        """A ping whose pong closes the window for a move already on its way."""
        self.ping(sync=True)

    def ping(self, sync=False):
        self.ping_counter += 1
        n = self.ping_counter
        after = None
        if self.protocol == "xboard" and self.xb_search is not None:
            after = self.xb_search["id"]
        elif self.protocol == "uci" and self.gos and (self.gos[0]["kind"] == "finite" or
                                                     self.gos[0]["released"]):
            after = self.gos[-1]["id"]
        self.pings.append({"n": n, "sent": self.now(), "after": after})
        self.send("ping %d" % n)
        if sync:
            self.pump(self.reply_bound + 1, until=lambda: all(p["n"] != n for p in self.pings))
            self.stray = None

    def isready(self):
        self.readies.append(self.now())
        self.send("isready")

    def wait_sync(self, kind):
        self.syncs.append({"kind": kind, "sent": self.now()})
        self.pump(self.reply_bound + 1, until=lambda: not any(s["kind"] == kind for s in self.syncs))

    def scaled(self, ms):
        """A search time in ms, scaled by --search-scale (never below 1)."""
        return max(1, int(ms * self.opts.search_scale))

    def pause(self):
        r = self.rng.random()
        if r < 0.25:
            delay = 0.0
        elif r < 0.9:
            delay = self.rng.uniform(0, 0.05)
        else:
            delay = self.rng.uniform(0.05, 0.3)
        self.pump(delay * self.opts.pace)

    # -- the session -----------------------------------------------------

    def run(self):
        self.eof = False
        self.stderr_data = b""
        self.proc = subprocess.Popen([self.engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
        out = threading.Thread(target=self.reader, args=(self.proc.stdout,), daemon=True)
        err = threading.Thread(target=self.err_reader, args=(self.proc.stderr,), daemon=True)
        out.start()
        err.start()
        try:
            try:
                self.session()
            except Failure:
                pass
            if not self.failures:
                self.finish()
        except Failure:
            pass
        finally:
            if self.failures:
                self.drain_after_failure()
            if self.proc.poll() is None:
                self.proc.kill()
            self.proc.wait()
            out.join(2)
            err.join(2)
        return self

    def session(self):
        rng = self.rng
        first = "uci" if rng.random() < 0.5 else "xboard"
        self.start_protocol(first)
        threads = rng.randint(1, self.opts.threads_max)
        self.set_threads(threads)
        count = rng.randint(4, 40)
        switch_at = rng.randint(2, count) if rng.random() < 0.15 else -1
        for step in range(count):
            if step == switch_at:
                self.switch_protocol()
            elif self.protocol == "uci":
                self.uci_step()
            else:
                self.xboard_step()
            self.pause()

    def start_protocol(self, which):
        rng = self.rng
        self.protocol = which
        if which == "uci":
            self.send("uci")
            self.wait_sync("uciok")
            for _ in range(rng.randint(0, 2)):
                self.uci_option()
            if rng.random() < 0.7:
                self.isready()
            if rng.random() < 0.5:
                self.send("ucinewgame")
                self.game, self.history = Pos(), []
        else:
            self.send("xboard")
            self.send("protover 2")
            self.wait_sync("feature")
            if rng.random() < 0.5:
                self.send("accepted setboard", done=False)
            self.send("new")
            self.game, self.history = Pos(), []
            self.xb_force = False
            self.xb_analyse = False
            self.xb_limit()
            if rng.random() < 0.4:
                self.xb_hard = rng.random() < 0.6
                self.send("hard" if self.xb_hard else "easy")
            else:
                self.xb_hard = False
                self.send("easy")
            if rng.random() < 0.5:
                self.send("post" if rng.random() < 0.7 else "nopost")

    def set_threads(self, n):
        if self.protocol == "uci":
            self.send("setoption name Threads value %d" % n)
        else:
            self.send("cores %d" % n)

    def switch_protocol(self):
        if self.protocol == "uci":
            if self.uci_queue_busy():
                self.drain_uci()
            if self.gos:
                # The running search ends with its bestmove, the go's due.
                for g in self.gos:
                    g["released"] = True
                    g["prompt"] = self.prompt_bound
                    g["start"] = self.now()
            self.start_protocol("xboard")
        else:
            self.xb_end_search(apply=True)
            self.xb_analyse = False
            self.start_protocol("uci")
        self.set_threads(self.rng.randint(1, self.opts.threads_max))

    # -- UCI ---------------------------------------------------------------

    def uci_option(self):
        rng = self.rng
        choice = rng.random()
        if choice < 0.3:
            self.send("setoption name Hash value %d" % rng.choice((1, 2, 4, 8, 16)))
            if self.gos:
                self.waiting.append(self.gos[-1]["id"])
        elif choice < 0.55:
            self.send("setoption name MultiPV value %d" % rng.randint(1, 3))
        elif choice < 0.75:
            self.send("setoption name Move Overhead value %d" % rng.choice((0, 10, 30, 100)))
        elif choice < 0.9:
            self.send("setoption name Threads value %d" % rng.randint(1, self.opts.threads_max))
        else:
            self.send("setoption name Ponder value %s" % rng.choice(("true", "false")))

    def uci_position(self):
        rng = self.rng
        base, moves = self.uci_line
        if self.uci_next and rng.random() < 0.6:
            pos = Pos(base) if base else Pos()
            for mv in moves:
                pos = pos.make(pos.legal_texts()[mv])
            legal = pos.legal_texts()
            if self.uci_next in legal:
                pos = pos.make(legal[self.uci_next])
                moves = moves + [self.uci_next]
                reply = pos.legal()
                if reply:
                    m = rng.choice(reply)
                    moves.append(move_text(m))
                    pos = pos.make(m)
            else:
                base, moves = None, []
                pos = Pos()
        else:
            base = rng.choice(self.fens) if rng.random() < 0.4 else None
            pos, moves = random_game(rng, Pos(base) if base else Pos(), rng.randint(0, 12))
        self.uci_line = (base, moves)
        self.uci_next = None
        text = "position " + ("fen " + base if base else "startpos")
        if moves or rng.random() < 0.2:
            text += " moves " + " ".join(moves)
        self.game, self.history = pos, []
        self.send(text.rstrip())
        if self.gos:
            self.waiting.append(self.gos[-1]["id"])

    def uci_go(self, kind=None):
        rng = self.rng
        legal = self.legal_of(self.game)
        if kind is None:
            r = rng.random()
            kind = "ponder" if r < 0.15 else "infinite" if r < 0.27 else "finite"
        if len(legal) == 1:
            kind = "finite"
        clock = "wtime %d btime %d" % (self.scaled(rng.randint(200, 3000)),
                                       self.scaled(rng.randint(200, 3000)))
        if rng.random() < 0.4:
            clock += " winc %d binc %d" % (rng.randint(0, 50), rng.randint(0, 50))
        if rng.random() < 0.2:
            clock += " movestogo %d" % rng.randint(1, 30)
        if kind == "ponder":
            words = "ponder " + (clock if rng.random() < 0.7
                                 else "movetime %d" % self.scaled(rng.randint(20, 200)))
        elif kind == "infinite":
            words = "infinite"
        else:
            words = rng.choice((
                "movetime %d" % self.scaled(rng.randint(20, 200)),
                "depth %d" % rng.randint(1, 5),
                "nodes %d" % rng.randint(500, 30000),
                clock))
        start = self.now()
        if self.gos:
            start = max(start, self.gos[-1]["start"])
        g = {"id": self.new_search_id(), "kind": kind, "released": False, "pos": self.game,
             "legal": legal, "start": start, "line": self.uci_line}
        self.gos.append(g)
        self.send("go " + words)

    def uci_stop_target_clear(self):
        """Whether stop / ponderhit reach a search the model can name."""
        if not self.gos:
            return True
        first = self.gos[0]
        if first["kind"] != "finite" and not first["released"]:
            return True
        return not self.open_endless()

    def drain_uci(self, stop_all=False):
        """Waits for the finite searches ahead of an endless one (and with
        stop_all, stops every endless one), so that no command is in doubt."""
        for _ in range(8):
            if not self.gos:
                return
            if not self.uci_stop_target_clear():
                self.pump(self.search_bound + 1, until=self.uci_stop_target_clear)
                continue
            first = self.gos[0]
            if first["kind"] != "finite" and not first["released"]:
                if not stop_all and not self.uci_queue_busy():
                    return
                self.uci_stop()
                continue
            n = len(self.gos)
            self.pump(self.search_bound + 1, until=lambda: len(self.gos) < n)
        if not stop_all:
            return
        self.pump(self.search_bound + 1, until=lambda: not self.gos)

    def uci_stop(self):
        if not self.uci_stop_target_clear():
            self.drain_uci()
        if self.gos:
            first = self.gos[0]
            if first["kind"] != "finite" and not first["released"]:
                first["released"] = True
                first["prompt"] = self.prompt_bound
                first["start"] = self.now()
        self.send("stop")

    def uci_ponderhit(self):
        if not self.uci_stop_target_clear():
            self.drain_uci()
        if self.gos:
            first = self.gos[0]
            if first["kind"] == "ponder" and not first["released"]:
                first["released"] = True
                first["start"] = self.now()
        self.send("ponderhit")

    def uci_step(self):
        rng = self.rng
        busy = self.uci_queue_busy()
        searching = bool(self.gos)
        r = rng.random()
        if searching and r < 0.25:
            first = self.gos[0]
            if first["kind"] == "ponder" and not first["released"] and rng.random() < 0.5:
                self.uci_ponderhit()
            else:
                self.uci_stop()
        elif r < 0.40:
            if len(self.gos) < 3:
                if rng.random() < 0.6:
                    self.uci_position()
                self.uci_go()
            else:
                self.isready()
        elif r < 0.50:
            self.isready()
        elif r < 0.58:
            self.uci_position()
        elif r < 0.66:
            self.uci_option()
        elif r < 0.71:
            if busy:
                self.isready()
            else:
                self.ping()
        elif r < 0.76:
            if busy:
                self.uci_position()
            else:
                # Ends a running search with its bestmove.
                if self.gos:
                    self.gos[0]["released"] = True
                    self.gos[0]["prompt"] = self.prompt_bound
                    self.gos[0]["start"] = self.now()
                self.send("ucinewgame")
                self.game, self.history = Pos(), []
                self.uci_line, self.uci_next = (None, []), None
        elif r < 0.82:
            self.fen_command()
        elif r < 0.86:
            self.send("eval")
        elif r < 0.90:
            if not searching:
                self.send("ponderhit", done=False)
            else:
                self.isready()
        elif r < 0.93:
            self.unknown_word()
        elif r < 0.97:
            self.pump(rng.uniform(0.05, 0.4))
        else:
            self.drain_uci(stop_all=rng.random() < 0.5)

    def fen_command(self):
        idle = (self.protocol == "uci" and not self.gos) or (
            self.protocol == "xboard" and self.xb_search is None and self.stray is None
            and not self.gos)
        self.fen_expect.append(self.game.fen() if idle else None)
        self.send("fen")

    def unknown_word(self):
        self.send(self.rng.choice(("frobnicate", "hello", "xyzzy 3", "Go", "QUIT")), done=False)

    # -- xboard --------------------------------------------------------------

    def xb_limit(self):
        rng = self.rng
        r = rng.random()
        if r < 0.4:
            self.send("level %d 0:%02d 0" % (rng.choice((0, 0, 40)), rng.randint(1, 4)))
        elif r < 0.7:
            self.send("sd %d" % rng.randint(1, 5))
        elif r < 0.85:
            self.send("sn %d" % rng.randint(1000, 30000))
        else:
            self.send("st %g" % self.opts.search_scale)

    def xb_user_move(self):
        legal = self.game.legal()
        if not legal:
            return False
        m = self.rng.choice(legal)
        searching = self.xb_search is not None
        if searching:
            return False
        self.history.append(self.game)
        self.game = self.game.make(m)
        self.send(move_text(m))
        if self.xb_analyse or self.xb_force:
            return True
        self.xb_start_search()
        return True

    def xboard_step(self):
        rng = self.rng
        thinking = self.xb_search is not None
        r = rng.random()
        if r < 0.22:
            if thinking:
                if rng.random() < 0.5:
                    self.xb_search["prompt"] = self.now() + self.prompt_bound
                    self.send("?")
                else:
                    self.pump(rng.uniform(0.05, 0.5))
            elif not self.xb_user_move():
                self.xb_new()
        elif r < 0.28:
            if thinking:
                # go while the engine thinks does nothing, but the search may
                # have ended unseen a moment ago, and then go starts another:
                # the outcome is the race's, not the engine's.
                return self.ping()
            if self.xb_analyse:
                self.xb_analyse = False
            self.xb_force = False
            self.send("go")
            if not thinking:
                self.xb_start_search()
        elif r < 0.33:
            if thinking:
                self.xb_search["prompt"] = self.now() + self.prompt_bound
            self.send("?", done=thinking)
        elif r < 0.38:
            self.xb_new()
        elif r < 0.43:
            ended = self.xb_end_search(apply=True)
            self.xb_force = True
            self.send("force")
            if ended:
                self.sync_ping()
        elif r < 0.48:
            self.ping()
        elif r < 0.52:
            self.xb_limit()
        elif r < 0.56:
            self.send("time %d" % rng.randint(10, 600))
            self.send("otim %d" % rng.randint(10, 600))
        elif r < 0.60:
            self.xb_hard = rng.random() < 0.5
            self.send("hard" if self.xb_hard else "easy")
        elif r < 0.65:
            if not self.xb_analyse:
                ended = self.xb_end_search(apply=True)
                self.send("analyze")
                self.xb_analyse = True
                if ended:
                    self.sync_ping()
            else:
                self.send("exit")
                self.xb_analyse = False
        elif r < 0.69:
            self.xb_takeback()
        elif r < 0.73:
            ended = self.xb_end_search(apply=False)
            fen = rng.choice(self.fens) if rng.random() < 0.5 else \
                random_game(rng, Pos(), rng.randint(2, 30))[0].fen()
            self.send("setboard " + fen)
            self.game, self.history = Pos(fen), []
            if ended:
                self.sync_ping()
        elif r < 0.76:
            self.send(rng.choice(("post", "nopost")))
        elif r < 0.79:
            choice = rng.random()
            if choice < 0.4:
                self.send("memory %d" % rng.choice((1, 2, 4, 8, 16)))
            elif choice < 0.7:
                self.send("cores %d" % rng.randint(1, self.opts.threads_max))
            else:
                self.send("option Move Overhead=%d" % rng.choice((0, 10, 30, 100)))
        elif r < 0.83:
            self.fen_command()
        elif r < 0.85:
            self.send("eval")
        elif r < 0.87:
            self.isready()
        elif r < 0.89:
            ended = self.xb_end_search(apply=True)
            self.send("result 1-0 {White wins}")
            self.xb_analyse = False
            if ended:
                self.sync_ping()
            self.xb_new()
        elif r < 0.91:
            self.unknown_word()
        elif r < 0.93:
            self.send(rng.choice(("random", "computer", "otim 100", ".", "accepted ping")),
                      done=True)
        else:
            self.pump(rng.uniform(0.05, 0.4))

    def xb_new(self):
        ended = self.xb_end_search(apply=False)
        self.send("new")
        self.game, self.history = Pos(), []
        self.xb_force = False
        if ended:
            self.sync_ping()

    def xb_takeback(self):
        # undo in force mode or analysis (as xboard sends it), remove on the
        # user's turn: neither leaves the engine a side to move on.
        if self.xb_search is not None:
            return self.ping()
        if (self.xb_force or self.xb_analyse) and self.history and self.rng.random() < 0.6:
            self.game = self.history.pop()
            self.send("undo")
        elif len(self.history) >= 2:
            self.history.pop()
            self.game = self.history.pop()
            self.send("remove")
        else:
            self.ping()

    # -- the end -------------------------------------------------------------

    def finish(self):
        rng = self.rng
        if rng.random() < 0.6:
            # Let everything due arrive first: then nothing is in doubt.
            if self.protocol == "uci":
                self.drain_uci(stop_all=True)
            else:
                if self.xb_analyse and rng.random() < 0.5:
                    self.send("exit")
                    self.xb_analyse = False
                self.pump(self.search_bound + 1, until=lambda: self.xb_search is None)
            self.pump(self.reply_bound + 1, until=lambda: not self.readies and not self.pings)
        self.quitting = True
        how = rng.choice(("quit", "quit", "q", "eof"))
        if how == "eof":
            self.transcript.append((self.now(), ">", "(end of input)"))
        else:
            self.send(how)
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        quit_sent = time.monotonic()
        try:
            rc = self.proc.wait(self.exit_bound)
        except subprocess.TimeoutExpired:
            self.fail("the program did not exit within %.1f s of %s" % (
                self.exit_bound, "the end of input" if how == "eof" else how))
        # What was said before quit comes out before the program ends.
        self.pump(2.0, until=lambda: self.eof)
        if self.readies:
            self.fail("isready sent before %s got no readyok" % how)
        for p in self.pings:
            if p["after"] is None:
                self.fail("ping %d (due at once) got no pong before the program ended" % p["n"])
        if rc != 0:
            self.fail("exit status %d after %s" % (rc, how))
        err = getattr(self, "stderr_data", b"")
        if err:
            self.fail("standard error: " + err.decode("utf-8", "replace")[:500])
        del quit_sent

    def report(self):
        lines = ["FAILED: seed %s sequence %d: %s" % (self.seed, self.index, self.failures[0])]
        lines.append("replay: gui_driver.py ENGINE --seed %s --start %d --sequences 1 "
                     "--threads-max %d --time-scale %g --pace %g --search-scale %g"
                     % (self.seed, self.index, self.opts.threads_max, self.opts.time_scale,
                        self.opts.pace, self.opts.search_scale))
        for t, way, line in self.transcript:
            lines.append("%8.3f %s %s" % (t, way, line))
        return "\n".join(lines) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    epd = os.path.join(here, "..", "movegen", "perft.epd")
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("engine", nargs="?")
    ap.add_argument("--sequences", type=int, default=100)
    ap.add_argument("--seed", default=None)
    ap.add_argument("--start", type=int, default=0, help="number of the first sequence")
    ap.add_argument("--threads-max", type=int, default=4)
    ap.add_argument("--time-scale", type=float,
                    default=float(os.environ.get("GUI_DRIVER_TIME_SCALE", "1")))
    ap.add_argument("--jobs", type=int, default=1)
    ap.add_argument("--search-scale", type=float, default=1.0,
                    help="scales the search times the driver sends (movetime, clocks, st)")
    ap.add_argument("--pace", type=float, default=1.0,
                    help="scales the pauses between commands (below 1: faster, more races)")
    ap.add_argument("--transcript-dir")
    ap.add_argument("--self-test", action="store_true")
    ap.add_argument("--epd", default=epd)
    opts = ap.parse_args()
    if opts.self_test:
        return self_test(opts.epd)
    if not opts.engine:
        ap.error("ENGINE is needed")
    seed = opts.seed if opts.seed is not None else str(random.SystemRandom().randrange(10 ** 9))
    print("seed %s, sequences %d..%d, threads 1..%d, time scale %g, jobs %d" % (
        seed, opts.start, opts.start + opts.sequences - 1, opts.threads_max, opts.time_scale,
        opts.jobs), flush=True)
    fens = load_fens(opts.epd)
    if opts.transcript_dir:
        os.makedirs(opts.transcript_dir, exist_ok=True)
    totals = {"sent": 0, "failed": 0, "done": 0}
    lock = threading.Lock()

    def one(index):
        s = Sequence(opts.engine, seed, index, opts, fens).run()
        with lock:
            totals["sent"] += s.sent
            totals["done"] += 1
            if opts.sequences >= 500 and totals["done"] % 100 == 0:
                sys.stderr.write("%d of %d sequences done, %d commands sent, %d failed\n" % (
                    totals["done"], opts.sequences, totals["sent"], totals["failed"]))
            if s.failures:
                totals["failed"] += 1
                kind = classify(s.failures[0])
                classes.setdefault(kind, []).append(index)
                text = s.report()
                sys.stdout.write(text)
                sys.stdout.flush()
                if opts.transcript_dir:
                    name = os.path.join(opts.transcript_dir, "seed-%s-seq-%d.txt" % (seed, index))
                    with open(name, "w", encoding="utf-8") as f:
                        f.write(text)

    classes = {}

    def classify(text):
        text = text.split(" ", 1)[1]
        text = re.sub(r"\S+/\S+/\S+ [wb] \S+ \S+( \d+ \d+)?", "FEN", text)
        text = re.sub(r"\b[a-h][1-8][a-h][1-8][qrbn]?\b", "MOVE", text)
        return re.sub(r"\d+(\.\d+)?", "N", text)

    indices = range(opts.start, opts.start + opts.sequences)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        for fut in [pool.submit(one, i) for i in indices]:
            fut.result()
    for kind, which in sorted(classes.items(), key=lambda kv: -len(kv[1])):
        print("failure class (%d): %s; sequences %s" % (
            len(which), kind, " ".join(str(i) for i in sorted(which)[:10])))
    print("%d sequences, %d commands sent, %d failed" % (
        totals["done"], totals["sent"], totals["failed"]))
    return 1 if totals["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
