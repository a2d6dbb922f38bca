#!/usr/bin/env python3
"""Searches a fixed set of positions in console, xboard and UCI mode and
compares the whole output, times and speeds blanked, with the kept files in
expected/: every thinking line, principal variation, current-move line,
"hash full"/hashfull figure and statistics line. A change meant to make the
engine faster and nothing else must leave all of it as it was.

Usage: golden.py ENGINE [CASE...]          compare (all cases by default)
       golden.py ENGINE --regen [CASE...]  rewrite the expected files

Regenerate only when the search is meant to change, from a build of that
change, and say so in the commit.
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTED = os.path.join(HERE, "expected")
TIMEOUT = 300.0  # seconds for one session
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"

# name: (FEN, table megabytes, limit, searches). The limit is ("depth", D) or
# ("nodes", N); searches > 1 plays a game: each search goes on from the
# position after the engine's previous move. Each session takes well under
# a second on a Release build, far from the console's time allotment.
CASES = {
    "opening": (START, 64, ("depth", 7), 1),
    "queens_gambit": ("rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
                      64, ("nodes", 150000), 1),
    "kiwipete": ("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                 64, ("depth", 6), 1),
    "tactics_promotions": ("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                           64, ("depth", 6), 1),
    "en_passant_black": ("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
                         64, ("depth", 6), 1),
    "rook_endgame": ("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 64, ("depth", 10), 1),
    "pawn_endgame": ("8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1", 64, ("depth", 16), 1),
    "mate_in_one": ("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 64, ("depth", 5), 1),
    "mate_in_two": ("r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1",
                    64, ("depth", 7), 1),
    "queen_endgame": ("8/8/8/4k3/8/8/3QK3/8 w - - 0 1", 64, ("depth", 9), 1),
    # A one-megabyte table that fills up: from then on no new keys.
    "full_table": ("r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
                   1, ("depth", 8), 1),
    # Printed lines a GUI must be able to play: the search's line runs on
    # into a pinned knight's capture, and past the fifty-move draw.
    "pinned_knight_line": ("r1b2rk1/pp1n1ppp/2p1pn2/3p4/P1PP2P1/2q1PN1P/3NBP2/R2QK2R b KQ - 4 12",
                           64, ("depth", 5), 1),
    "fifty_move_line": ("8/8/8/4k3/8/8/8/R3K3 w - - 95 80", 64, ("depth", 9), 1),
    # Ten moves of a game against itself, on a small table.
    "game": (START, 2, ("depth", 5), 10),
}

MODES = ("console", "xboard", "uci")
UCI_HASH_MIN = 2

# Times and speeds, which differ from run to run, are blanked. The column
# thinking line: depth, score, centiseconds, nodes, then the line.
COLUMN_LINE = re.compile(r"(\d+ +-?\d+ +)\d+( +)(\d+ +.*)")
BLANKS = (
    (re.compile(r"^(info .*\btime )\d+"), r"\1T"),
    (re.compile(r"^(info .*\bnps )\d+"), r"\1N"),
    (re.compile(r"^\( tSpent=.*"), "( tSpent=T )"),
    # The allotment follows the clock, which the time spent in a game runs down.
    (re.compile(r"^\( tRemain=[^,]*, t2thnk=[^,]*,"), "( tRemain=T, t2thnk=T,"),
    (re.compile(r"(total time spent: )[^ ]+"), r"\1T"),
    (re.compile(r"^\( MNPS = .*"), "( MNPS = N )"),
)


def blank(line):
    m = COLUMN_LINE.fullmatch(line)
    if m:
        return m.group(1) + "T" + " " + m.group(3)
    for pattern, replacement in BLANKS:
        line = pattern.sub(replacement, line)
    return line


class Session:
    def __init__(self, engine):
        self.proc = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
        self.out = []

    def send(self, line):
        self.out.append("> " + line)
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def read_until(self, last):
        """Reads lines up to one matching `last`; returns that line."""
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the engine's output ended: " + "\n".join(self.out[-5:]))
            line = line.rstrip("\n")
            self.out.append(blank(line))
            if re.match(last, line):
                return line

    def finish(self):
        stdout, stderr = self.proc.communicate(timeout=TIMEOUT)
        self.out.extend(blank(line) for line in stdout.splitlines())
        if self.proc.returncode != 0 or stderr:
            raise RuntimeError(f"status {self.proc.returncode}, standard error: {stderr}")
        return self.out


def run_console_or_xboard(engine, mode, fen, megabytes, limit, searches):
    s = Session(engine)
    if mode == "xboard":
        s.send("xboard")
        s.send("protover 2")
        s.read_until("feature ")
    s.send(f"memory {megabytes}")
    s.send(f"setboard {fen}")
    s.read_until(r"\( hash_key = ")
    s.send(f"sd {limit[1]}" if limit[0] == "depth" else f"sn {limit[1]}")
    # The console's statistics block ends with the time spent; in xboard
    # mode the move line is the last one.
    last = r"\( tSpent=" if mode == "console" else "move "
    for _ in range(searches):
        s.send("go")
        s.read_until(last)
        s.send("force")  # waits for the search thread to end
    s.send("new")  # the game's totals
    s.read_until(r"\( MNPS = ")
    return s.finish()


def run_uci(engine, fen, megabytes, limit, searches):
    s = Session(engine)
    s.send("uci")
    s.read_until("uciok")
    # UCI's Hash runs from 2 MB: a smaller table is held to that.
    s.send(f"setoption name Hash value {max(megabytes, UCI_HASH_MIN)}")
    s.send("ucinewgame")
    moves = []
    for _ in range(searches):
        s.send(f"position fen {fen}" + (" moves " + " ".join(moves) if moves else ""))
        s.send(f"go {limit[0]} {limit[1]}")
        moves.append(s.read_until("bestmove ").split()[1])
        s.send("force")  # waits for the search thread to end
    return s.finish()


def session(engine, name, mode):
    fen, megabytes, limit, searches = CASES[name]
    if mode == "uci":
        return run_uci(engine, fen, megabytes, limit, searches)
    return run_console_or_xboard(engine, mode, fen, megabytes, limit, searches)


def output_of(engine, name):
    text = []
    for mode in MODES:
        text.append(f"=== {mode}")
        text.extend(session(engine, name, mode))
    return "\n".join(text) + "\n"


def main(argv):
    if len(argv) < 2:
        raise SystemExit(__doc__)
    engine, rest = argv[1], argv[2:]
    regen = "--regen" in rest
    names = [a for a in rest if a != "--regen"] or list(CASES)
    failed = []
    for name in names:
        if name not in CASES:
            raise SystemExit(f"no case {name!r}; cases: {' '.join(CASES)}")
        got = output_of(engine, name)
        path = os.path.join(EXPECTED, name + ".out")
        if regen:
            os.makedirs(EXPECTED, exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(got)
            print(f"wrote {path}")
            continue
        with open(path, encoding="utf-8") as f:
            want = f.read()
        if got != want:
            failed.append(name)
            want_lines, got_lines = want.splitlines(), got.splitlines()
            for i in range(max(len(want_lines), len(got_lines))):
                w = want_lines[i] if i < len(want_lines) else "(nothing)"
                g = got_lines[i] if i < len(got_lines) else "(nothing)"
                if w != g:
                    print(f"{name}: line {i + 1} differs\n  expected {w}\n  got      {g}")
                    break
    if failed:
        print("output changed: " + " ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
