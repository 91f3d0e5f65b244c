#!/usr/bin/env python3
"""Prints the largest functions and files of the C++ sources.

    python3 tools/code_sizes.py [DIR]     (DIR defaults to src)

A function is a brace-matched body after a signature; its size counts the
lines from the signature's line to the closing brace. Comments and string
literals are blanked first, so their braces do not count. Standard library
only; a rough measure for keeping functions on one screen, not a parser.
"""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else "src"
files = []
funcs = []
sig = re.compile(r'([A-Za-z_][\w:<>~]*)\s*\([^;{}]*\)\s*(const)?\s*(noexcept)?\s*(override)?\s*(->\s*[\w:<>]+)?\s*$')
for d, _, fs in os.walk(root):
    for f in fs:
        if not f.endswith(('.cpp', '.h')): continue
        p = os.path.join(d, f)
        lines = open(p, encoding='utf-8', errors='replace').read().split('\n')
        files.append((len(lines), p))
        depth = 0; start = None; name = None; pending = ''
        for i, line in enumerate(lines):
            s = re.sub(r'//.*', '', line)
            s = re.sub(r'"(\\.|[^"\\])*"', '""', s)
            s = re.sub(r"'(\\.|[^'\\])*'", "''", s)
            for ch_i, ch in enumerate(s):
                if ch == '{':
                    if start is None:
                        head = (pending + ' ' + s[:ch_i]).strip()
                        m = sig.search(head)
                        kw = re.match(r'.*\b(namespace|struct|class|enum|union|extern)\b', head)
                        if m and not kw and m.group(1) not in ('if', 'for', 'while', 'switch', 'catch'):
                            start = i; name = m.group(1); fdepth = depth
                    depth += 1
                elif ch == '}':
                    depth -= 1
                    if start is not None and depth == fdepth:
                        funcs.append((i - start + 1, name, '%s:%d' % (p, start + 1)))
                        start = None
            if start is None:
                pending = (pending + ' ' + s).strip()[-300:] if not s.strip().endswith((';', '}')) else ''
files.sort(reverse=True); funcs.sort(reverse=True)
print("largest functions (lines, name, where):")
for n, name, w in funcs[:15]: print("  %4d  %s  %s" % (n, name, w))
print("largest files (lines):")
for n, p in files[:10]: print("  %5d  %s" % (n, p))
