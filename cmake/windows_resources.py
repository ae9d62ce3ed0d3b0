#!/usr/bin/env python3
"""Writes a resource script for the Windows resource compiler from the
resource files of a module: the same string files (read by the same rules
as the embedding generator), bitmaps, form descriptions and raw data.

Usage: windows_resources.py --out FILE.rc [--strings FILE]... [--bitmap NAME FILE]...
                            [--form NAME FILE]... [--data NAME FILE]...

Strings go into the string table (identifiers 0 to 65535), every code unit
written as a \\xHHHH escape so that no text depends on the compiler's code
page; bitmaps become BITMAP resources, forms RCDATA and data resources of
the type DATA, each under its name in upper case.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'platform', 'tools'))
import embed_resources  # noqa: E402  (the string file rules)


def rc_path(path):
    return '"' + os.path.abspath(path).replace('\\', '/').replace('"', '""') + '"'


def rc_text(text):
    units = text.encode('utf-16-le')
    return 'L"' + ''.join(f'\\x{int.from_bytes(units[k:k + 2], "little"):04x}' for k in range(0, len(units), 2)) + '"'


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--out', required=True)
    ap.add_argument('--strings', action='append', default=[])
    ap.add_argument('--bitmap', nargs=2, action='append', default=[])
    ap.add_argument('--form', nargs=2, action='append', default=[])
    ap.add_argument('--data', nargs=2, action='append', default=[])
    args = ap.parse_args()
    lines = ['// Generated from the module\'s resource files. Do not edit.']
    try:
        strings = {}
        for path in args.strings:
            embed_resources.parse_string_file(path, strings)
        for ident, (_, where) in strings.items():
            if ident > 0xFFFF:
                raise embed_resources.InputError(f'{where}: identifier {ident} is beyond the string table (65535)')
        if strings:
            lines += ['STRINGTABLE', 'BEGIN']
            lines += [f'  {ident}, {rc_text(strings[ident][0])}' for ident in sorted(strings)]
            lines += ['END']
        seen = set()
        for kind, pairs in (('BITMAP', args.bitmap), ('RCDATA', args.form), ('DATA', args.data)):
            for name, path in pairs:
                embed_resources.c_name_literal(name)
                if not all(c.isalnum() or c == '_' for c in name):
                    raise embed_resources.InputError(f'{path}: resource name {name!r}: use letters, digits and _')
                key = (kind, name.upper())
                if key in seen:
                    raise embed_resources.InputError(f'{path}: {kind.lower()} resource {name!r} given twice')
                seen.add(key)
                if not os.path.isfile(path):
                    raise embed_resources.InputError(f'{path}: no such file')
                lines.append(f'{name.upper()} {kind} {rc_path(path)}')
    except embed_resources.InputError as e:
        print(f'{e}', file=sys.stderr)
        return 1
    except OSError as e:
        print(f'{e.filename}: {e.strerror}', file=sys.stderr)
        return 1
    text = '\n'.join(lines) + '\n'
    tmp = args.out + '.tmp'
    with open(tmp, 'w', encoding='ascii') as f:
        f.write(text)
    os.replace(tmp, args.out)
    return 0


if __name__ == '__main__':
    sys.exit(main())
