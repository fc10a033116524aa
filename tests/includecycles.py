#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""No two source folders include each other, directly or round a circle.

A folder is a top-level source folder (sim, exact, command, ...) or a window room (ui/main,
ui/study, ...); its tests are left out. An edge A -> B is a file of A including "B/name.h".
Prints each circle found and exits 1, or prints the folders' order and exits 0."""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
skip = {"tests", "build", ".git", "docs", "man", "po", "packaging", "scripts", "cmake", "bench"}


def folder_of(path):
    parts = path.split("/")
    if parts[0] == "ui" and len(parts) > 2:
        return "ui/" + parts[1]
    return parts[0]


folders = set()
edges = {}
for dirpath, dirnames, filenames in os.walk(root):
    rel = os.path.relpath(dirpath, root)
    top = rel.split("/")[0]
    if top in skip or top.startswith("build") or "/tests" in "/" + rel or rel.endswith("/tests"):
        dirnames[:] = []
        continue
    for name in filenames:
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.relpath(os.path.join(dirpath, name), root)
        me = folder_of(path)
        folders.add(me)
        with open(os.path.join(root, path), encoding="utf-8") as f:
            for target in include.findall(f.read()):
                if "/" not in target:
                    continue
                other = folder_of(target)
                if other != me and os.path.isdir(os.path.join(root, other)):
                    edges.setdefault(me, set()).add(other)

# Depth-first search for circles.
state = {}
stack = []
circles = []


def visit(node):
    state[node] = 1
    stack.append(node)
    for nxt in sorted(edges.get(node, ())):
        if state.get(nxt) == 1:
            circles.append(stack[stack.index(nxt):] + [nxt])
        elif nxt not in state:
            visit(nxt)
    stack.pop()
    state[node] = 2


for f in sorted(folders):
    if f not in state:
        visit(f)
for c in circles:
    print("circle: " + " -> ".join(c))
if circles:
    sys.exit(1)
print("%d folders, %d include edges, no circle" % (len(folders), sum(len(v) for v in edges.values())))
