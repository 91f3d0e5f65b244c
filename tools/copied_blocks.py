#!/usr/bin/env python3
"""Prints the blocks of N or more lines (default 6) that appear more than once
in the C++ sources, numbers masked so copies that differ only in their
constants count as copies.

    python3 tools/copied_blocks.py [DIR [N]]     (DIR defaults to src)

Blank lines, lone braces, comments and includes are skipped. Standard
library only.
"""
import collections
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else "src"
N = int(sys.argv[2]) if len(sys.argv) > 2 else 6
seen = collections.defaultdict(list)
for d, _, fs in os.walk(root):
    for f in sorted(fs):
        if not f.endswith(('.cpp', '.h')):
            continue
        p = os.path.join(d, f)
        lines = [re.sub(r"\b\d+(\.\d*)?f?\b", "#", l.strip()) for l in open(p, errors="replace")]
        idx = [(i, l) for i, l in enumerate(lines)
               if l and l not in ('{', '}', '};', '} else {') and not l.startswith(('//', '#include'))]
        for k in range(len(idx) - N + 1):
            seen[tuple(l for _, l in idx[k:k + N])].append((p, idx[k][0] + 1))
groups = sorted(w for w in seen.values() if len(w) > 1)
out, last = [], None
for where in groups:
    p, n = where[0]
    if last and last[0] == p and n - last[1] <= N:  # the same copy, one window on
        last = (p, n)
        continue
    last = (p, n)
    out.append(where)
for where in out:
    print(" = ".join("%s:%d" % w for w in where[:4]))
print("%d copied blocks of %d or more lines" % (len(out), N))
