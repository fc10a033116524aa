# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when two source folders include each other's headers, directly or round a circle:
each folder is a layer, and a layer only ever uses the ones below it. Usage: layers.py SOURCE_DIR"""
import os
import re
import sys

SKIPPED = {"tests", "testing", "fuzz", "bench", "build", ".git"}
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)/[^/"]+"')


def include_graph(root):
    edges = {}
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [d for d in subfolders if d not in SKIPPED and not d.startswith("build")]
        here = os.path.relpath(folder, root)
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    # Only the source tree's folders: not a generated header's.
                    if m and m.group(1) != here and os.path.isdir(os.path.join(root, m.group(1))):
                        edges.setdefault(here, {}).setdefault(m.group(1), os.path.join(here, name))
    return edges


def find_cycle(edges):
    state, path = {}, []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for nxt in sorted(edges.get(node, {})):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    root = sys.argv[1]
    edges = include_graph(root)
    cycle = find_cycle(edges)
    if cycle:
        steps = [f"  {a} -> {b} ({edges[a][b]})" for a, b in zip(cycle, cycle[1:])]
        print("folders that include each other:\n" + "\n".join(steps))
        return 1
    print(f"{len(edges)} folders, no circle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
