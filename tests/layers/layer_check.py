#!/usr/bin/env python3
"""The house's layer rule, checked on every #include "..." of the programs' code.

Dependencies point one way:

    programs/ -> launch/, app/, setup/ -> screens/, options/, notepad/
              -> settings/, directory/, program/ -> console/ -> platform/ <- frontends/

directory/ sits with settings/ and program/: the settings take the home areas
from it, and it needs only the session values, so it is shared like them.

A folder may include any layer below its own (the pairs in LAYER_PAIRS), its
own folder, and, within a layer or against the arrows, only what FOLDER_PAIRS
names. Only programs/ and launch/ include a front-end; a front-end includes
only platform/, itself and frontends/common/.

What is checked: every .cpp and .h under the root, except tests/, bench/,
tools/, build*/ and hidden folders (they are not the programs' code), any
testing/ folder, and test code beside the code (*_test.cpp, *_fuzz.cpp and
their *_test_*.h helpers). The programs' code must not include test code.

A "folder" is a top folder of the tree; programs/ and frontends/ count each
of their subfolders (programs/web, frontends/window) as a folder of its own,
since one main or front-end must not lean on another.

Exit status 0 when every include keeps the rule and no two folders include
each other (directly or through a chain); 1 otherwise, listing every offending
include as file:line and every cycle. --report also prints the counts.
"""

import argparse
import collections
import os
import pathlib
import re
import sys

# The layers from the top down; a folder not named here is refused.
LAYERS = [
    ("programs", ["programs"]),
    ("entry", ["launch", "app", "setup"]),
    ("subsystems", ["screens", "options", "notepad"]),
    ("shared", ["settings", "directory", "program"]),
    ("console", ["console"]),
    ("platform", ["platform"]),
    ("frontends", ["frontends"]),
]

# Which layer may include which; the layer itself only through FOLDER_PAIRS.
LAYER_PAIRS = [
    ("programs", "entry"),  # a main hands its work to launch, app or setup
    ("programs", "subsystems"),  # a main may name a screen itself
    ("programs", "shared"),  # a main builds the session values and settings
    ("programs", "console"),  # a main opens the console
    ("programs", "platform"),  # a main sets up descriptors, files and sound
    ("programs", "frontends"),  # a main may pick its one front-end (the web page's)
    ("entry", "subsystems"),  # the entry loop and setup run the screens
    ("entry", "shared"),  # ... over the session values and settings files
    ("entry", "console"),  # ... through the console
    ("entry", "platform"),  # launch wires the platform's devices
    ("subsystems", "shared"),  # the screens share the session values and the lookup
    ("subsystems", "console"),  # every screen is drawn through the console
    ("subsystems", "platform"),  # codes and keys the screens name
    ("shared", "console"),  # the session values hold the console
    ("shared", "platform"),  # the settings files are written through the file seam
    ("console", "platform"),  # the console runs on the stand-in PC
    ("frontends", "platform"),  # a front-end knows only video memory, keys and tones
]

# Folder to folder, where a layer pair does not say it; "frontends" stands
# for every front-end.
FOLDER_PAIRS = [
    ("app", "launch"),  # the entry loop starts from the shared option table
    ("setup", "launch"),  # so does the setup dialogue
    ("launch", "frontends"),  # only launch builds a front-end
    ("options", "notepad"),  # the options menu opens the notepad
    ("settings", "directory"),  # the home areas come from the exchange data
    ("directory", "program"),  # the lookup's entries run over the session's values
    ("frontends", "frontends/common"),  # what two front-ends share
    # Not listed, so refused: app and setup use each other, launch uses app
    # or setup, one front-end uses another, anything but launch/ and
    # programs/ uses a front-end.
]

SOURCE_SUFFIXES = {".cpp", ".h"}
TEST_TOP = "tests"
NOT_PROGRAMS_TOP = {"bench", "tools"}  # neither checked nor to be included
TEST_CODE = re.compile(r"_(test|fuzz)(_\w+)?\.(cpp|h)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of_folder():
    return {folder: layer for layer, folders in LAYERS for folder in folders}


def is_test_path(parts):
    """True for a path (as its parts) that is test code, not the programs'."""
    return (
        parts[0] == TEST_TOP
        or "testing" in parts[:-1]
        or TEST_CODE.search(parts[-1]) is not None
    )


def is_outside_programs(parts):
    """True for a folder (as its parts) that holds none of the programs' code."""
    top = parts[0]
    return top.startswith("build") or top in NOT_PROGRAMS_TOP or any(p.startswith(".") for p in parts)


def source_files(root):
    """The programs' .cpp and .h files under root, sorted, relative to it."""
    found = []
    for folder, subfolders, names in os.walk(root):
        base = pathlib.Path(folder).relative_to(root)
        subfolders[:] = [s for s in subfolders if not is_outside_programs((base / s).parts)]
        for name in names:
            relative = base / name
            if relative.suffix in SOURCE_SUFFIXES and not is_test_path(relative.parts):
                found.append(relative)
    return sorted(found)


def folder_of(parts):
    """The folder that a path (as its parts) belongs to, as the rule counts them."""
    if parts[0] in ("programs", "frontends") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def base_of(folder):
    """The name the tables use for a folder: frontends/web is a "frontends"."""
    return folder.split("/")[0]


def includes_of(root, relative):
    """(line number, included path) of each #include "..." of one file."""
    text = (root / relative).read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), start=1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1)


def folder_pair_allows(source, target):
    for allowed_from, allowed_to in FOLDER_PAIRS:
        from_matches = allowed_from in (source, base_of(source))
        to_matches = allowed_to in (target, base_of(target))
        if from_matches and to_matches:
            return True
    return False


def judge(source, target_parts, layers):
    """None when folder source may include the path, else the kind of offence."""
    if is_test_path(target_parts):
        return "test code"
    target = folder_of(target_parts)
    if base_of(target) not in layers:
        return "no layer"
    if source == target or folder_pair_allows(source, target):
        return None
    if (layers[base_of(source)], layers[base_of(target)]) in LAYER_PAIRS:
        return None
    return direction(layers[base_of(source)], layers[base_of(target)])


def direction(source_layer, target_layer):
    """How a refused include between two layers runs."""
    if source_layer == target_layer:
        return "sideways"
    if target_layer == "frontends":
        return "front-end"
    order = [layer for layer, _ in LAYERS]
    return "up" if order.index(target_layer) < order.index(source_layer) else "down"


EXPLANATIONS = {
    "up": "%s/ -> %s/ runs up",
    "down": "%s/ -> %s/ is no listed pair",
    "sideways": "%s/ -> %s/ runs sideways",
    "front-end": "%s/ -> %s/: only launch/ and programs/ use a front-end",
    "test code": "%s/ -> %s: the programs' code uses test code",
    "no layer": "%s/ -> %s/: a folder with no layer",
}


class Offence(collections.namedtuple("Offence", "file line included kind source target")):
    def __str__(self):
        why = EXPLANATIONS[self.kind] % (self.source, self.target)
        if self.line == 0:
            return "%s: %s" % (self.file.as_posix(), why)
        return '%s:%d: #include "%s": %s' % (self.file.as_posix(), self.line, self.included, why)


def cycles(edges):
    """The strongly connected groups of two or more folders (Tarjan), each sorted."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for successor in sorted(edges.get(node, ())):
            if successor not in index:
                visit(successor)
                low[node] = min(low[node], low[successor])
            elif successor in on_stack:
                low[node] = min(low[node], index[successor])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return sorted(groups)


def cycle_path(group, edges):
    """One chain through a group that comes back to its first folder."""
    start = group[0]
    paths = {start: [start]}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for successor in sorted(edges.get(node, ())):
            if successor == start:
                return paths[node] + [start]
            if successor in group and successor not in paths:
                paths[successor] = paths[node] + [successor]
                queue.append(successor)
    return group


def check(root):
    """Every include judged: (offences, folder edges, per-folder counts)."""
    layers = layer_of_folder()
    offences, edges, counts = [], {}, {}
    for relative in source_files(root):
        source = folder_of(relative.parts)
        count = counts.setdefault(source, {"files": 0, "includes": 0, "outside": 0})
        count["files"] += 1
        if base_of(source) not in layers:
            offences.append(Offence(relative, 0, "", "no layer", source, source))
            continue
        for number, included in includes_of(root, relative):
            target_parts = pathlib.PurePosixPath(included).parts
            target = folder_of(target_parts)
            count["includes"] += 1
            if target != source:
                count["outside"] += 1
                if not is_test_path(target_parts):
                    edges.setdefault(source, set()).add(target)
            kind = judge(source, target_parts, layers)
            if kind:
                offences.append(Offence(relative, number, included, kind, source, target))
    return offences, edges, counts


def print_report(offences, groups, counts):
    kinds = collections.Counter(offence.kind for offence in offences)
    print("includes that run up: %d" % kinds.pop("up", 0))
    print("includes that run sideways: %d" % kinds.pop("sideways", 0))
    for kind, number in sorted(kinds.items()):
        print("includes refused (%s): %d" % (kind, number))
    print("folder cycles: %d" % len(groups))
    by_folder = collections.Counter(offence.source for offence in offences)
    print("%-22s %6s %9s %8s %9s" % ("folder", "files", "includes", "outside", "offences"))
    for folder, count in sorted(counts.items()):
        print(
            "%-22s %6d %9d %8d %9d"
            % (folder, count["files"], count["includes"], count["outside"], by_folder[folder])
        )


def main(argv):
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description="Check every include against the layer rule.")
    parser.add_argument("--root", type=pathlib.Path, default=here.parent.parent,
                        help="the source tree (default: this checkout)")
    parser.add_argument("--report", action="store_true",
                        help="also print the counts of offences, cycles and includes per folder")
    args = parser.parse_args(argv)
    if not args.root.is_dir():
        print("layer_check: no source tree at %s" % args.root, file=sys.stderr)
        return 2

    offences, edges, counts = check(args.root)
    groups = cycles(edges)
    for offence in offences:
        print(offence)
    for group in groups:
        print("cycle: %s" % " -> ".join(cycle_path(group, edges)))
    if args.report:
        print_report(offences, groups, counts)
    return 1 if offences or groups else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
