#!/usr/bin/env python3
"""Checks that the resource generator rejects malformed string files with
FILE:LINE and accepts a well-formed one. Usage: embed_resources_check.py GENERATOR"""
import os
import subprocess
import sys
import tempfile

generator = sys.argv[1]

# (file contents, expected line of the error, or None when it must succeed)
cases = [
    ('1 "ok"\n# comment\n\n2 "fine"\n', None),
    ('1 "ok"\nx2 "bad id"\n', 2),
    ('1 "ok"\n\n3 no quotes\n', 3),
    ('1 "unterminated\n', 1),
    ('1 "bad escape \\q"\n', 1),
    ('1 "trailing" junk\n', 1),
    ('1"no space"\n', 1),
    ('1 "one"\n1 "again"\n', 2),
    ('99999999999 "too large"\n', 1),
    ('-5 "negative"\n', 1),
    (b'1 "\xff\xfe"\n', 1),
]

failures = []
with tempfile.TemporaryDirectory() as tmp:
    for n, (text, bad_line) in enumerate(cases):
        path = os.path.join(tmp, f'case{n}.txt')
        with open(path, 'wb') as f:
            f.write(text if isinstance(text, bytes) else text.encode('utf-8'))
        out = os.path.join(tmp, f'case{n}.cpp')
        r = subprocess.run([sys.executable, generator, '--out', out, '--strings', path],
                           capture_output=True, text=True)
        if bad_line is None:
            if r.returncode != 0 or not os.path.exists(out):
                failures.append(f'case {n}: rejected a good file: {r.stderr.strip()}')
        else:
            want = f'{path}:{bad_line}:'
            if r.returncode == 0:
                failures.append(f'case {n}: accepted a malformed file')
            elif want not in r.stderr:
                failures.append(f'case {n}: error does not name {want}: {r.stderr.strip()}')
            if os.path.exists(out):
                failures.append(f'case {n}: left an output behind')

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
