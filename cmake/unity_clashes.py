#!/usr/bin/env python3
"""Lists what one file of a unity batch could silently change in another.

usage: unity_clashes.py [--suggest] <build folder> [<target regex>]

A unity batch compiles its files as one translation unit, so what each file meant to keep
to itself is seen by the files after it: names in an anonymous namespace or declared
static, macros, using-directives at namespace scope. A second definition of the same
entity fails to compile and needs no help; this lists what compiles and may bind a call
to the other file's helper:
  - a file-local name of one file (or one a using-declaration of it brings into a
    namespace) that another file of the batch uses unqualified, where the first file's
    namespace is open (an overload beside a helper of the same name, or
    a helper that hides the one a using-directive brought in);
  - a macro defined (and not undefined) in one file and named in another;
  - a using-directive at namespace scope in one file that another file lacks.
It reads the batches CMake wrote (CMakeFiles/<target>.dir/Unity/unity_*.cxx) and the
files' tags from universal-ctags. Each report is a pair to look at, not always a fault:
fix it by renaming the helper in its file, or list one of the files in the module's
UNITY_SKIP (qv_module). --suggest prints, per target, the fewest files found to leave out
of the batches so that nothing is reported. Exit status 1 when anything is reported, 77
when ctags is missing.
"""
import json
import os
import re
import shutil
import subprocess
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
STRING = re.compile(r'R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
IDENT = re.compile(r'(\.|->|::)?\s*\b([A-Za-z_]\w*)\b')
USING = re.compile(r'^\s*using\s+namespace\s+([\w:]+)\s*;', re.M)
USING_DECL = re.compile(r'\busing\s+(?!namespace\b)(?:typename\s+)?((?:::)?[\w:]*\w)::(\w+)\s*;')
UNDEF = re.compile(r'^\s*#\s*undef\s+(\w+)', re.M)
DEFINE = re.compile(r'^\s*#\s*define\s+(\w+)', re.M)
FALLBACK = re.compile(r'^\s*#\s*ifndef\s+(\w+)\s*\n\s*#\s*define\s+\1\b', re.M)
LOCAL_KINDS = {'function', 'variable', 'class', 'struct', 'enum', 'typedef', 'union',
               'enumerator', 'name'}


TAGS = defaultdict(list)


def read_tags(paths):
    """Reads the tags of all the files in one run of ctags."""
    out = subprocess.run(
        ['ctags', '--output-format=json', '--language-force=C++', '--fields=+sKZ',
         '--fields-C++=+{properties}', '--kinds-C++=+N', '-L', '-', '-o', '-'],
        input='\n'.join(p for p in paths if os.path.exists(p)),
        check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith('{'):
            t = json.loads(line)
            TAGS[t['path']].append(t)


def tags(path):
    return TAGS[path]


def namespace_usings(code):
    """The using-directives at namespace scope, each with the named namespace it is in: one
    in a function or class body is seen there alone, one in a namespace by the code in it."""
    found, stack, last = {}, [], 0
    for m in re.finditer(r'[{};]|^\s*using\s+namespace\s+([\w:]+)\s*;', code, re.M):
        tok = m.group(0)
        if m.group(1):
            if all(s is not None for s in stack):
                ns = '::'.join(s for s in stack if s)
                # In two namespaces, the outer one's is seen by both.
                if m.group(1) not in found or len(ns) < len(found[m.group(1)]):
                    found[m.group(1)] = ns
        elif tok == '{':
            head = code[last:m.start()]
            n = re.search(r'\bnamespace\b\s*([\w:]*)\s*$', head)
            if n:
                stack.append(n.group(1))  # '' for an anonymous namespace
            else:
                stack.append('' if re.search(r'\bextern\s*""\s*$', head) else None)
        elif tok == '}' and stack:
            stack.pop()
        last = m.end()
    return found


class File:
    def __init__(self, path):
        self.path = path
        self.locals = {}  # name -> enclosing named namespace of the file-local declaration
        self.namespaces = set()
        self.using_names = set()  # names of its using-declarations, at any scope
        self.using_targets = defaultdict(set)
        self.macros = self.free = self.all = set()
        self.usings = {}  # nominated namespace -> the namespace the directive is in
        if not os.path.exists(path):
            return  # generated, not written yet
        text = open(path, encoding='utf-8', errors='replace').read()
        # A fallback (#ifndef X / #define X) changes nothing where the build defines X.
        self.macros = (set(DEFINE.findall(text)) - set(UNDEF.findall(text))
                       - set(FALLBACK.findall(text)))
        code = STRING.sub('""', COMMENT.sub(' ', text))
        self.usings = namespace_usings(code)
        # What each using-declaration names, as written (using a::b::X; -> X: {'a::b'}).
        for q, n in USING_DECL.findall(code):
            self.using_targets[n].add(q)
        self.free = set()  # identifiers used unqualified (not after . -> ::)
        self.all = set()
        for qual, name in IDENT.findall(code):
            self.all.add(name)
            if not qual:
                self.free.add(name)
        # Enumerators of a scoped enumeration are named through it: never file-local.
        scoped = {(t.get('scope', '') + '::' if t.get('scope') else '') + t['name']
                  for t in tags(path)
                  if t.get('kind') == 'enum' and 'scopedenum' in t.get('properties', '')}
        for t in tags(path):
            scope = t.get('scope', '')
            if t.get('kind') == 'enumerator' and scope in scoped:
                continue
            kind = t.get('kind')
            if kind == 'namespace':
                full = (scope + '::' if scope else '') + t['name']
                self.namespaces.add(re.sub(r'(::)?__anon\w+', '', full))
                continue
            if kind not in LOCAL_KINDS:
                continue
            if kind == 'name':
                self.using_names.add(t['name'])
            parts = scope.split('::') if scope else []
            anon = [i for i, p in enumerate(parts) if p.startswith('__anon')]
            static = 'static' in t.get('properties', '') and t.get('scopeKind') in (None, 'namespace')
            if kind == 'enumerator':
                # An unscoped enumerator belongs to the scope around its enumeration.
                parts = parts[:-1]
                anon = [i for i, p in enumerate(parts) if p.startswith('__anon')]
                if not anon or anon[-1] != len(parts) - 1:
                    continue
            elif anon:
                # Only names declared directly in the anonymous namespace, not members.
                if anon[-1] != len(parts) - 1:
                    continue
            elif kind == 'name' and t.get('scopeKind') in (None, 'namespace'):
                pass  # a using-declaration in a named namespace is seen by the files after it
            elif not static:
                continue
            if kind == 'function' and re.fullmatch(r'[A-Z]+_[A-Z0-9_]*|TEST', t['name']):
                continue  # a macro's use (TEST, TEST_F...) read as a definition
            outer = '::'.join(p for p in parts if not p.startswith('__anon'))
            self.locals.setdefault(t['name'], (outer, kind))

    def sees(self, namespace):
        """Whether code of this file can find names of that namespace unqualified."""
        if not namespace:
            return True
        last = namespace.split('::')[-1]
        return (any(n == namespace or n.startswith(namespace + '::') for n in self.namespaces)
                or any(u == namespace or u.split('::')[-1] == last for u in self.usings))


def clashes(a, b):
    """What a, earlier in a batch, could change in b."""
    out = []
    for name, (ns, kind) in sorted(a.locals.items()):
        if name not in b.free or not b.sees(ns):
            continue
        theirs = b.locals.get(name)
        # A using-declaration meeting one of the same name written alike, or a name b has
        # from a header: mostly one entity twice, which is allowed; two types or variables
        # are ambiguous and do not compile. A file-local definition in b, or b's using-
        # declaration of another qualified name, is reported.
        if kind == 'name' and (not theirs or a.using_targets[name] == b.using_targets[name]):
            continue
        if theirs and theirs[0] == ns and kind not in ('function', 'name'):
            out.append(f'name {name}: local to both {a.path} and {b.path} (does not compile)')
        else:
            out.append(f'name {name} ({ns or "global"}): local to {a.path}, used in {b.path}')
    for m in sorted(a.macros & b.all):
        out.append(f'macro {m}: defined in {a.path}, named in {b.path}')
    for u in sorted(set(a.usings) - set(b.usings)):
        if b.sees(a.usings[u]):
            out.append(f'using namespace {u}: in {a.path}, not in {b.path}')
    return out


def batch_reports(files):
    reports = []
    for i, a in enumerate(files):
        for b in files[i + 1:]:  # only the files after it see what a file declares
            reports += [(a.path, b.path, r) for r in clashes(a, b)]
    return reports


def targets(build, pattern):
    """Each unity target's batched files in order, as CMake wrote them (a batch file that
    build.ninja no longer names is left from an earlier configure)."""
    used = defaultdict(set)
    ninja = open(os.path.join(build, 'build.ninja'), encoding='utf-8', errors='replace').read()
    for d, n in re.findall(r'([^\s:$]*)/Unity/(unity_\d+_cxx\.cxx)', ninja):
        used[os.path.normpath(os.path.join(build, d))].add(n)
    for d in sorted(used):
        root = os.path.join(d, 'Unity')
        target = os.path.basename(d)[:-len('.dir')]
        if pattern and not re.search(pattern, target):
            continue
        units = sorted(used[d], key=lambda n: int(n.split('_')[1]))
        files = []
        for n in units:
            files += INCLUDE.findall(open(os.path.join(root, n)).read())
        if units:
            size = max(len(INCLUDE.findall(open(os.path.join(root, n)).read())) for n in units)
            yield target, files, size


def fill_in_order(paths, cache, size):
    """Fills the batches in CMake's order, leaving out each file that the earlier files of
    its batch would change."""
    skipped, batch = [], []
    for p in paths:
        f = cache[p]
        if any(clashes(e, f) for e in batch):
            skipped.append(p)
            continue
        batch = [] if len(batch) + 1 == size else batch + [f]
    return skipped


def fewest_pairs(paths, cache, size):
    """Leaves out the file in most pairs, batches the rest again as CMake would, and so on."""
    skipped = []
    while True:
        kept = [cache[p] for p in paths if p not in skipped]
        reports = []
        for k in range(0, len(kept), size):
            reports += batch_reports(kept[k:k + size])
        if not reports:
            return skipped
        count = defaultdict(int)
        for a, b, _ in reports:
            count[a] += 1
            count[b] += 1
        skipped.append(max(count, key=lambda f: (count[f], f)))


def main():
    args = sys.argv[1:]
    suggest = '--suggest' in args
    args = [a for a in args if a != '--suggest']
    if not args:
        sys.exit(__doc__)
    build, pattern = args[0], (args[1] if len(args) > 1 else None)
    if shutil.which('ctags') is None:
        print('unity_clashes: universal-ctags is not installed; nothing checked')
        sys.exit(77)
    cache = {}
    found = 0
    found_targets = list(targets(build, pattern))
    read_tags(sorted({p for _, paths, _ in found_targets for p in paths}))
    for target, paths, size in found_targets:
        for p in paths:
            if p not in cache:
                cache[p] = File(p)
        kept = [cache[p] for p in paths]
        skipped = []
        if suggest:
            skipped = min(fill_in_order(paths, cache, size), fewest_pairs(paths, cache, size),
                          key=len)
            kept = [cache[p] for p in paths if p not in skipped]
        reports = []
        for k in range(0, len(kept), size):
            reports += batch_reports(kept[k:k + size])
        if suggest:
            if skipped:
                found += len(skipped)
                print(f'{target}: UNITY_SKIP')
                print('\n'.join(f'  {p}' for p in sorted(skipped)))
        elif reports:
            found += len(reports)
            print(f'{target}:')
            print('\n'.join(f'  {r}' for r in sorted({r for _, _, r in reports})))
    sys.exit(1 if found else 0)


if __name__ == '__main__':
    main()
