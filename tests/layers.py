#!/usr/bin/env python3
"""Checks that calls run one way through the engine's source: every
#include "..." in src/ names a file of the same layer or a lower one, and no
files include each other round in a cycle.

Usage: layers.py SRC_DIR

The layers, lowest first. A file belongs to the first layer one of whose
patterns matches its path without the extension (folder/name); a name
pattern beats a folder pattern.
"""

import fnmatch
import os
import re
import sys

LAYERS = [
    # The stopwatch and the one output routine: what every part of the
    # engine may need.
    ("base", ["base/*"]),
    ("core", ["core/*"]),
    ("movegen", ["movegen/*"]),
    ("eval", ["eval/*"]),
    # Limits, the time manager, the table, the workers and their search.
    ("search", ["search/*"]),
    # The game, its search threads and what becomes of their results.
    ("engine", ["engine/*"]),
    # What the GUI sends and what it is told.
    ("protocol", ["protocol/*"]),
    ("app", ["app/*"]),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(unit):
    for exact in (True, False):
        for rank, (_, patterns) in enumerate(LAYERS):
            for pattern in patterns:
                if ("*" not in pattern) == exact and fnmatch.fnmatchcase(unit, pattern):
                    return rank
    return None


def main():
    src = sys.argv[1]
    graph = {}  # unit -> units it includes (a header and its source are one unit)
    problems = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            unit = os.path.splitext(os.path.relpath(path, src))[0].replace(os.sep, "/")
            graph.setdefault(unit, set())
            if layer_of(unit) is None:
                problems.append("%s: in no layer" % unit)
                continue
            with open(path, encoding="utf-8") as f:
                for target in INCLUDE.findall(f.read()):
                    dep = os.path.splitext(target)[0]
                    if dep == unit:
                        continue
                    graph[unit].add(dep)
                    if layer_of(dep) is None:
                        problems.append("%s includes %s, in no layer" % (path, target))
                    elif layer_of(dep) > layer_of(unit):
                        problems.append("%s (%s) includes %s (%s): a layer up" % (
                            path, LAYERS[layer_of(unit)][0], target, LAYERS[layer_of(dep)][0]))
    # Cycles inside a layer: a depth-first walk that meets a unit on its own path.
    state = {}
    path = []

    def visit(unit):
        state[unit] = "open"
        path.append(unit)
        for dep in sorted(graph.get(unit, ())):
            if state.get(dep) == "open":
                problems.append("cycle: " + " -> ".join(path[path.index(dep):] + [dep]))
            elif dep not in state:
                visit(dep)
        path.pop()
        state[unit] = "done"

    for unit in sorted(graph):
        if unit not in state:
            visit(unit)
    for p in problems:
        print(p)
    print("%d files' units in %d layers: %s" % (len(graph), len(LAYERS),
                                                 "one way" if not problems else "%d problems" % len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
