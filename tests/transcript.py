#!/usr/bin/env python3
"""Runs one transcript against the engine: the lines sent to it and the lines
it must print.

Usage: transcript.py [--crlf] ENGINE [ARG...] FILE

ENGINE and its ARGs are the command that starts the engine, such as
"wine64 vorpel.exe". With --crlf, a line the engine prints may end in CR LF
(a Windows program's text-mode output): the CR is dropped before the line is
compared. Without it a CR is part of the line, so a stray one fails. What is
sent to the engine never changes: lines end in LF either way.

Transcript lines, read top to bottom:
  # ...        comment; blank lines are ignored too
  > TEXT       send TEXT as one input line (everything after "> ", blanks kept)
  >> EXPR      send the value of a Python string expression as one line,
               for what a text file shows badly: '\\r', '\\t', 'x' * 20000
  < TEXT       the engine's next output line is exactly TEXT
  << EXPR      the next output line equals the value of EXPR
  <~ REGEX     the next output line matches REGEX as a whole
  <* REGEX     skip output lines until one matches REGEX as a whole
  % sleep S    wait S seconds before going on
  % ignore RE  from here on, drop every output line matching RE as a whole
               (thinking lines whose timing decides how many there are)
  % close      close the engine's input now (end of input)

Input is sent as it is reached; each expectation waits for the next output
line. At the end the input is closed (if it is not already), the engine must
exit with status 0 on its own, print nothing more and nothing on standard
error (where the sanitizers report).
"""

import queue
import re
import subprocess
import sys
import threading

LINE_TIMEOUT = 60.0  # seconds to wait for one expected line
EXIT_TIMEOUT = 60.0  # seconds to wait for the engine to end


class Failure(Exception):
    pass


def parse(path):
    steps = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            for prefix, kind in (
                (">> ", "send-expr"),
                ("> ", "send"),
                ("<< ", "expect-expr"),
                ("<~ ", "expect-re"),
                ("<* ", "skip-to"),
                ("< ", "expect"),
                ("% ", "directive"),
            ):
                if line.startswith(prefix):
                    arg = line[len(prefix):]
                    break
            else:
                if line in (">", "<"):  # an empty line sent or expected
                    kind, arg = ("send" if line == ">" else "expect"), ""
                else:
                    raise SystemExit(f"{path}:{number}: cannot read: {line!r}")
            if kind.endswith("-expr"):
                arg = eval(arg, {})  # test data written by the developers
                kind = kind[: -len("-expr")]
            steps.append((number, kind, arg))
    return steps


class Engine:
    def __init__(self, command, crlf=False):
        self.proc = subprocess.Popen(
            command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE)
        self.lines = queue.Queue()
        self.crlf = crlf
        self.stderr = []
        threading.Thread(target=self._read_out, daemon=True).start()
        self.err_thread = threading.Thread(target=self._read_err, daemon=True)
        self.err_thread.start()
        self.log = []  # (direction, text) for the report
        self.ignored = []  # compiled patterns of lines to drop

    def _read_out(self):
        for raw in self.proc.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            if self.crlf and line.endswith("\r"):
                line = line[:-1]
            self.lines.put(line)
        self.lines.put(None)

    def _read_err(self):
        for raw in self.proc.stderr:
            self.stderr.append(raw.decode("utf-8", "replace"))

    def send(self, text):
        self.log.append((">", text))
        if self.proc.stdin.closed:
            return
        try:
            self.proc.stdin.write(text.encode("utf-8", "surrogateescape") + b"\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            pass

    def close(self):
        if not self.proc.stdin.closed:
            try:
                self.proc.stdin.close()
            except BrokenPipeError:
                pass

    def next_line(self, what):
        try:
            line = self.lines.get(timeout=LINE_TIMEOUT)
        except queue.Empty:
            raise Failure(f"no output line within {LINE_TIMEOUT:.0f} s; expected {what}")
        if line is None:
            self.lines.put(None)
            raise Failure(f"the engine's output ended; expected {what}")
        self.log.append(("<", line))
        if self.is_ignored(line):
            return self.next_line(what)
        return line

    def is_ignored(self, line):
        return any(p.fullmatch(line) for p in self.ignored)


def report(path, number, message, engine):
    print(f"{path}:{number}: {message}")
    print("exchange so far ('>' sent, '<' printed):")
    for direction, text in engine.log[-60:]:
        shown = text if len(text) <= 200 else text[:200] + f"... ({len(text)} chars)"
        print(f"  {direction} {shown}")
    if engine.stderr:
        print("standard error:")
        print("".join(engine.stderr)[-8000:])


def run(command, path, crlf=False):
    steps = parse(path)
    engine = Engine(command, crlf)
    number = 0
    try:
        for number, kind, arg in steps:
            if kind == "send":
                engine.send(arg)
            elif kind == "expect":
                got = engine.next_line(repr(arg))
                if got != arg:
                    raise Failure(f"expected {arg!r}\n{' ' * 4}got      {got!r}")
            elif kind == "expect-re":
                got = engine.next_line(f"a line matching {arg!r}")
                if not re.fullmatch(arg, got):
                    raise Failure(f"expected a line matching {arg!r}\n    got {got!r}")
            elif kind == "skip-to":
                while not re.fullmatch(arg, engine.next_line(f"a line matching {arg!r}")):
                    pass
            elif kind == "directive":
                words = arg.split()
                if words[0] == "sleep":
                    threading.Event().wait(float(words[1]))
                elif words[0] == "close":
                    engine.close()
                elif words[0] == "ignore":
                    engine.ignored.append(re.compile(arg.split(None, 1)[1]))
                else:
                    raise SystemExit(f"{path}:{number}: unknown directive {arg!r}")
        number += 1
        engine.close()
        try:
            status = engine.proc.wait(timeout=EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            engine.proc.kill()
            raise Failure(f"the engine did not end within {EXIT_TIMEOUT:.0f} s of its input closing")
        engine.err_thread.join(timeout=10)
        extra = []
        while True:
            line = engine.lines.get(timeout=10)
            if line is None:
                break
            engine.log.append(("<", line))
            if not engine.is_ignored(line):
                extra.append(line)
        if extra:
            raise Failure(f"unexpected output at the end: {extra[:5]!r}")
        if status != 0:
            raise Failure(f"the engine exited with status {status}")
        if engine.stderr:
            raise Failure("the engine wrote to standard error")
    except Failure as failure:
        engine.proc.kill()
        report(path, number, str(failure), engine)
        return 1
    return 0


if __name__ == "__main__":
    args = sys.argv[1:]
    crlf = bool(args) and args[0] == "--crlf"
    if crlf:
        args = args[1:]
    if len(args) < 2:
        raise SystemExit(__doc__)
    sys.exit(run(args[:-1], args[-1], crlf))
