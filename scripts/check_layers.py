#!/usr/bin/env python3
"""Checks that every folder includes, compiles and links only what lies below it.

The program's areas, bottom-up: framework and base; snmp; devices, ports; menus; app;
busreset. An area reads only the areas listed for it in READS (ports and menus call no other
subsystem, so they see only what every subsystem reads), itself, and res/ (resource scripts
and their ids, which read only res/). Inside app/ and devices/ the sub-folders have an order of
their own (ORDER, bottom-up): a sub-folder reads itself and the sub-folders below it; a
sub-folder that the order does not name is reported.

Tests, test peers and benchmarks:
- tests/<area>/... reads its own area (every sub-folder), the areas that area reads, res/, its
  own test folder (tests/<area>/<folder>/ and what is under it; a file directly in
  tests/<area>/ has that folder alone), the files directly in tests/<area>/ (shared by that
  area's tests), tests/support, and the peers' side channels (SIDE_CHANNELS). It reads no
  other test folder.
- tests/support serves every test: it reads any area, res/, itself and the side channels. A
  test includes a support file only if what that file reads, through other support files too,
  is readable by the test itself: a support file that drives the shell serves the shell's tests.
- bench/<x> reads the program's areas, res/, tests/support, the side channels and its own
  folder, never a test folder outside tests/support.
- tools/<peer> reads its own folder and what it stands in front of (TOOL_READS): the
  print-server simulator the discovery wire format (devices/wire), the stand-in serial port
  control the control's interface (ports/VSPortIds.h) and the framework's COM counting
  (framework/UnknownImpl.h), the scripted SNMP agent nothing of ours (it builds its answers
  from bytes of its own).
- Anything else (cmake/, scripts/, tests/scripts/) reads only its own folder.
"Reads" is #include, and for a target that compiles a benchmark's or a test's source also the
other files it compiles: a benchmark builds no test folder's file into itself.

Includes are resolved as the compiler resolves them, for every source ending (SOURCE_ENDINGS)
and for quoted and angle includes, conditional ones too: a quoted name in the including file's
folder first, then along the include path of each target that compiles the file, as the
configured build trees' CMake File API replies give it (scripts/build.sh asks for them); a
header is resolved once for each include path it is reached with. A file that no target
compiles or reaches falls back to its own folder, then to the tree files of that name. An
include that names a file of this tree but does not resolve on the include path, or that
resolves nowhere (neither in the tree nor in the toolchain's or a package's directories), is
reported.

Link lines: the link line of each executable and shared library in the build trees. Each
library on it was asked for by a target_link_libraries call, whose file (its backtrace) says
which folder asked; that folder links only libraries of the areas it may read (tests,
tests/support and benchmarks also the test libraries) and only the system libraries listed for
it (SYSTEM_LIBS and the lists after it). The toolchain's default libraries (the fragment without
a backtrace) are the compiler's own. Nothing links a system SNMP library: the program has its
own. (snmp_core names snmp on Windows: that is the area's own Windows library, which supplies
the transport table and the process identity its message layer calls.)

Prints every offending line and exits 1, or exits 0.
  --build DIR      a configured build tree to read (repeatable; default: those of build/win,
                   build/native and build/tsan that exist; none: names resolved by name only)
  --require-build  fail when there is no build tree to read (the test command's run)
  --graph          print the include graph of the app/ and devices/ sub-folders instead
scripts/check_layers_test.py plants a violation of each kind in a copy of the tree.
"""
import argparse
import collections
import glob
import json
import os
import re
import subprocess
import sys

# ---- The rules ------------------------------------------------------------------------------

AREAS = ["framework", "base", "snmp", "devices", "ports", "menus", "app", "busreset"]
READS = {
    "framework": set(),
    "base": {"framework"},
    "snmp": set(),
    "devices": {"framework", "base", "snmp"},
    "ports": {"framework", "base"},
    "menus": {"framework", "base"},
    "app": {"framework", "base", "snmp", "devices", "ports", "menus"},
    "busreset": {"framework"},
}
# Sub-folders bottom-up.
ORDER = {
    "app": ["views", "dialogs", "sheet", "frame", "startup", "commands"],
    "devices": ["errors", "wait", "network", "wire", "records", "snmpreq", "views", "discovery"],
}
RES = "res"
SUPPORT = "tests/support"
# What each test peer stands in front of: folders (ending in /) or files it may read.
TOOL_READS = {
    "printsim": ["devices/wire/"],
    "snmpreq_agent": [],
    "vspstub": ["framework/UnknownImpl.h", "ports/VSPortIds.h"],
}
# The peers' headers that tests, tests/support and benchmarks talk to them through.
SIDE_CHANNELS = ["tools/vspstub/VspStub.h"]

# System libraries each area may link (Windows import libraries, POSIX libraries natively).
SYSTEM_LIBS = {
    "framework": {"user32", "gdi32", "comctl32", "comdlg32", "ole32", "shell32", "advapi32"},
    "base": set(),
    "snmp": {"ws2_32"},
    "devices": {"ws2_32", "comctl32", "advapi32"},
    "ports": {"ole32", "oleaut32", "uuid", "ws2_32", "advapi32", "comdlg32"},
    "menus": {"comctl32"},
    "app": {"shell32", "comdlg32", "ws2_32", "advapi32", "ole32"},
    "busreset": set(),
}
# Tests and benchmarks link the system libraries of any area, and shlwapi for their file paths.
TEST_SYSTEM_LIBS = set().union(*SYSTEM_LIBS.values()) | {"shlwapi"}
TEST_LIBS = {"gtest", "gtest_main", "gmock", "gmock_main"}
# The SNMP benchmark measures our coder beside net-snmp's, with Google Benchmark.
BENCH_LIBS = {"benchmark", "netsnmp"}
TOOL_SYSTEM_LIBS = {"vspstub": {"ole32", "oleaut32", "uuid", "advapi32", "user32", "gdi32"}}
# Never linked by anything: the program brings its own SNMP library.
SYSTEM_SNMP_LIBS = {"snmpapi", "wsnmp32", "mgmtapi"}

SOURCE_ENDINGS = (".h", ".hpp", ".inl", ".c", ".cc", ".cpp", ".rc")
CODE_ENDINGS = (".c", ".cc", ".cpp")
# The build's own scaffolding (an empty source for a library of resources only).
SCAFFOLD = "cmake/"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
BUILD_TREES = ["build/win", "build/native", "build/tsan"]
GRAPH_AREAS = ["app", "devices"]


# ---- Places: what a file is and what it may read ---------------------------------------------

class Place(collections.namedtuple("Place", "kind name area folder")):
    """kind: area, res, tests, support, tool, bench or other; name: the folder the rules name."""


def place_of(path):
    parts = path.split("/")
    top = parts[0]
    if top in AREAS:
        folder = parts[1] if top in ORDER and len(parts) > 2 else None
        return Place("area", top + ("/" + folder if folder else ""), top, folder)
    if top == RES:
        return Place("res", RES, None, None)
    if path.startswith(SUPPORT + "/"):
        return Place("support", SUPPORT, None, None)
    if top == "tests" and len(parts) > 2 and parts[1] in AREAS:
        own = "/".join(parts[:3]) if len(parts) > 3 else "/".join(parts[:2])
        return Place("tests", own, parts[1], None)
    if top == "tools" and len(parts) > 2:
        return Place("tool", "tools/" + parts[1], None, parts[1])
    if top == "bench" and len(parts) > 2:
        return Place("bench", "bench/" + parts[1], None, None)
    return Place("other", os.path.dirname(path), None, None)


def reads_area(reader_area, area):
    """Whether an area's folders (and its tests) may read, and link, those of another area."""
    return area == reader_area or area in READS[reader_area]


def area_reads(reader, area, folder):
    """Why an area folder may not read a folder of an area, or None when it may."""
    if area != reader.area:
        return None if reads_area(reader.area, area) else f"{reader.area} may not read {area}"
    if area not in ORDER:
        return None
    order = ORDER[area]
    for f in (reader.folder, folder):
        if f not in order:
            where = f"{area}/{f}" if f else f"the top of {area}/"
            return f"{where} has no place in the order of {area}/ ({', '.join(order)})"
    if order.index(folder) > order.index(reader.folder):
        return f"{area}/{reader.folder} may not read {area}/{folder}, which lies above it"
    return None


def read_fault(src, dst):
    """Why file src may not include file dst (paths relative to the root), or None."""
    reader, target = place_of(src), place_of(dst)
    if os.path.dirname(src) == os.path.dirname(dst):
        return None
    if reader.kind == "area":
        if target.kind == "res":
            return None
        if target.kind == "area":
            return area_reads(reader, target.area, target.folder)
        return f"{reader.area} may not read {target.name}"
    if reader.kind == "res":
        return None if target.kind == "res" else f"res may not read {target.name}"
    side_channel = dst in SIDE_CHANNELS
    if reader.kind == "tests":
        if target.kind == "area" and reads_area(reader.area, target.area):
            return None
        if target.kind in ("res", "support") or side_channel:
            return None
        own = reader.name.count("/") == 2 and dst.startswith(reader.name + "/")
        if own or os.path.dirname(dst) == f"tests/{reader.area}":
            return None
        return f"tests of {reader.area} ({reader.name}) may not read {target.name}"
    if reader.kind in ("support", "bench"):
        if target.kind in ("area", "res", "support") or side_channel:
            return None
        if reader.kind == "bench" and target.name == reader.name:
            return None
        return f"{reader.name} may not read {target.name}"
    if reader.kind == "tool":
        if target.name == reader.name or any(dst == r or (r.endswith("/") and dst.startswith(r))
                                             for r in TOOL_READS.get(reader.folder, [])):
            return None
        return f"{reader.name} may not read {dst}"
    return f"{reader.name or 'the top'} may not read {target.name}"


def support_reach(edges):
    """The areas each tests/support file reads, through other support files too."""
    direct = collections.defaultdict(set)
    for (src, _), entry in edges.items():
        if place_of(src).kind == "support":
            direct[src] |= entry["resolved"]
    reach = {}

    def visit(f, seen):
        if f in reach:
            return reach[f]
        areas = set()
        for dst in direct.get(f, ()):
            p = place_of(dst)
            if p.kind == "area":
                areas.add(p.area)
            elif p.kind == "support" and dst not in seen:
                areas |= visit(dst, seen | {dst})
        reach[f] = areas
        return areas

    for f in list(direct):
        visit(f, {f})
    return reach


# ---- The tree's files and their includes ---------------------------------------------------

def tree_files(root):
    out = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                         capture_output=True, text=True, check=True, cwd=root).stdout
    return sorted(f for f in out.split("\0") if f and os.path.isfile(os.path.join(root, f)))


def includes_of(path, cache={}):
    """(line number, '<' or '"', name) of every #include of a file, conditional ones too."""
    if path not in cache:
        found = []
        try:
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    m = INCLUDE.match(line)
                    if m:
                        found.append((number, m.group(1), m.group(2).strip()))
        except OSError:
            pass
        cache[path] = found
    return cache[path]


class Resolver:
    """Finds the file an include names, as the preprocessor does."""

    def __init__(self, root, files):
        self.root = root
        self.in_tree = {os.path.join(root, f) for f in files}
        self.outside = {}

    def exists(self, path):
        if path.startswith(self.root + "/"):
            return path in self.in_tree
        if path not in self.outside:
            self.outside[path] = os.path.isfile(path)
        return self.outside[path]

    def find(self, name, angle, here, dirs):
        search = ([] if angle else [here]) + list(dirs)
        for d in search:
            candidate = os.path.normpath(os.path.join(d, name))
            if self.exists(candidate):
                return candidate
        return None


# ---- Build trees (CMake File API) ----------------------------------------------------------

class Tree:
    """One configured build tree: what each target compiles with which include path, and the
    link line of each target that links."""

    def __init__(self, build):
        self.build = os.path.abspath(build)
        reply = os.path.join(self.build, ".cmake/api/v1/reply")
        indexes = sorted(glob.glob(os.path.join(reply, "index-*.json")))
        if not indexes:
            raise FileNotFoundError(f"{build}: no CMake File API reply (configure it with scripts/build.sh)")
        index = load_json(indexes[-1])
        objects = {o["kind"]: o["jsonFile"] for o in index["objects"]}
        model = load_json(os.path.join(reply, objects["codemodel"]))
        self.source = model["paths"]["source"]
        self.implicit = []
        if "toolchains" in objects:
            for chain in load_json(os.path.join(reply, objects["toolchains"]))["toolchains"]:
                self.implicit += chain["compiler"].get("implicit", {}).get("includeDirectories", [])
        self.targets = [load_json(os.path.join(reply, t["jsonFile"])) for t in model["configurations"][0]["targets"]]
        self.artifacts = {}  # library file on a link line -> target
        for t in self.targets:
            for a in t.get("artifacts", []):
                self.artifacts[os.path.normpath(os.path.join(self.build, a["path"]))] = t

    def compiles(self):
        """(target name, source path, include path) of every source a target compiles."""
        for t in self.targets:
            groups = t.get("compileGroups", [])
            for s in t.get("sources", []):
                if "compileGroupIndex" not in s or not s["path"].endswith(SOURCE_ENDINGS):
                    continue
                group = groups[s["compileGroupIndex"]]
                user = [i["path"] for i in group.get("includes", []) if not i.get("isSystem")]
                system = [i["path"] for i in group.get("includes", []) if i.get("isSystem")]
                path = os.path.normpath(os.path.join(self.source, s["path"]))
                yield t["name"], path, tuple(user + system + self.implicit)

    def sources(self, target):
        """(path, backtrace) of the files a target compiles (objects and generated files left out);
        the backtrace leads to the line that added the file."""
        for s in target.get("sources", []):
            if "compileGroupIndex" in s and s["path"].endswith(SOURCE_ENDINGS) and not s.get("isGenerated"):
                yield os.path.normpath(os.path.join(self.source, s["path"])), s.get("backtrace")

    def outside_dirs(self):
        """Directories outside the source tree that some include path names (toolchain, packages)."""
        dirs = set(self.implicit)
        for _, _, path in self.compiles():
            dirs.update(d for d in path if not d.startswith(self.source + "/"))
        return dirs

    def link_lines(self):
        """(target, fragment, file:line that asked for it or None) of every library on a link line."""
        for t in self.targets:
            link = t.get("link")
            if not link:
                continue
            for fragment in link["commandFragments"]:
                if fragment["role"] == "libraries":
                    yield t, fragment["fragment"], self.asked_by(t, fragment.get("backtrace"))

    def asked_by(self, target, backtrace):
        graph = target["backtraceGraph"]
        while backtrace is not None:
            node = graph["nodes"][backtrace]
            path = os.path.normpath(os.path.join(self.source, graph["files"][node["file"]]))
            rel = os.path.relpath(path, self.source)
            if not rel.startswith(("..", "cmake/")):
                return f"{rel}:{node.get('line', 0)}"
            backtrace = node.get("parent")
        return None


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


# ---- Walking the includes --------------------------------------------------------------------

def walk_includes(root, files, trees):
    """Every include line of the tree's files: {(file, line): {text, resolved, unresolved}}.

    resolved: the tree files it names (one per include path it was reached with);
    unresolved: why it was not found, once per target it was compiled for."""
    resolver = Resolver(root, files)
    outside = sorted(set().union(*(t.outside_dirs() for t in trees)))
    holders = collections.defaultdict(list)  # base name -> tree files of that name
    for f in files:
        holders[os.path.basename(f)].append(f)
    edges = {}
    walked = set()

    def named(name):
        return [h for h in holders.get(os.path.basename(name), []) if h == name or h.endswith("/" + name)]

    def record(src, number, mark, name, found=None, missing=None):
        rel = os.path.relpath(src, root)
        close = ">" if mark == "<" else '"'
        entry = edges.setdefault((rel, number), {"text": mark + name + close, "resolved": set(), "unresolved": set()})
        if found:
            entry["resolved"].add(os.path.relpath(found, root))
        if missing:
            entry["unresolved"].add(missing)

    def compile_unit(source, dirs, context):
        stack = [source]
        while stack:
            current = stack.pop()
            if (current, dirs) in walked:
                continue
            walked.add((current, dirs))
            for number, mark, name in includes_of(current):
                found = resolver.find(name, mark == "<", os.path.dirname(current), dirs)
                if found and found.startswith(root + "/"):
                    record(current, number, mark, name, found=found)
                    stack.append(found)
                elif found:
                    continue  # the toolchain's or a package's header
                elif named(name):
                    record(current, number, mark, name, missing=("not on the include path of",) + context)
                elif not resolver.find(name, True, "", outside):
                    record(current, number, mark, name, missing=("found nowhere, compiled for",) + context)

    def by_name(path):
        # No include path is known here: a name of no tree file is the toolchain's.
        for number, mark, name in includes_of(path):
            found = None if mark == "<" else resolver.find(name, False, os.path.dirname(path), ())
            for candidate in [found] if found else [os.path.join(root, h) for h in named(name)]:
                record(path, number, mark, name, found=candidate)

    for tree in trees:
        for target, source, dirs in tree.compiles():
            if source.startswith(root + "/"):
                compile_unit(source, dirs, (target, os.path.relpath(tree.build, root)))
    reached = {p for p, _ in walked}
    for f in files:
        path = os.path.join(root, f)
        if f.endswith(SOURCE_ENDINGS) and path not in reached:
            by_name(path)
    return edges


# ---- The checks ------------------------------------------------------------------------------

def include_faults(edges, reach):
    """The fault lines of the include lines."""
    faults = []
    for (src, number), entry in sorted(edges.items()):
        head = f"{src}:{number}: #include {entry['text']}"
        by_reason = collections.defaultdict(set)
        for reason, target, tree in entry["unresolved"]:
            by_reason[reason].add((target, tree))
        for reason, where in sorted(by_reason.items()):
            faults.append(f"{head}  ({reason} {names(where)})")
        for dst in sorted(entry["resolved"]):
            why = may_read(src, dst, reach)
            if not why:
                continue
            faults.append(f"{head} -> {dst}  ({why})")
    return faults


def may_read(src, dst, reach):
    """read_fault, and for a test the areas a support file reads through its own includes."""
    why = read_fault(src, dst)
    reader = place_of(src)
    if not why and reader.kind == "tests" and place_of(dst).kind == "support":
        beyond = sorted(a for a in reach.get(dst, ()) if not reads_area(reader.area, a))
        if beyond:
            why = f"{dst} reads {', '.join(beyond)}, which tests of {reader.area} may not read"
    return why


def source_faults(trees, root, reach):
    """A target that compiles a benchmark's source, or else a test's, compiles only files that
    source may read: a benchmark builds no test folder's file into itself."""
    faults = set()
    for tree in trees:
        for target in tree.targets:
            sources = {os.path.relpath(p, root): trace for p, trace in tree.sources(target) if p.startswith(root + "/")}
            code = [s for s in sources if s.endswith(CODE_ENDINGS)]
            leads = ([s for s in code if place_of(s).kind == "bench"]
                     or [s for s in code if place_of(s).kind == "tests"])
            for lead in leads:
                for other, trace in sources.items():
                    if other.startswith(SCAFFOLD):
                        continue
                    why = may_read(lead, other, reach)
                    if why:
                        where = tree.asked_by(target, trace) or target["name"]
                        faults.add(f"{where}: {target['name']} compiles {other} beside {lead}  ({why})")
    return sorted(faults)


def library_name(fragment, tree):
    """(kind, name) of a link-line library: ('target', target) or ('system', name)."""
    path = os.path.normpath(os.path.join(tree.build, fragment))
    if path in tree.artifacts:
        return "target", tree.artifacts[path]
    if fragment.startswith("-l"):
        return "system", fragment[2:]
    base = os.path.basename(fragment)
    m = re.match(r"lib(.+?)\.(a|so|dll\.a)(\.[0-9.]+)?$", base)
    return "system", m.group(1) if m else base


def link_fault(asker, kind, library, tree):
    """Why the folder of file asker may not link library, or None."""
    place = place_of(asker)
    if kind == "system":
        if library in SYSTEM_SNMP_LIBS:
            return f"{library} is a system SNMP library; the program has its own"
        if place.kind == "area":
            allowed = SYSTEM_LIBS[place.area]
        elif place.kind in ("tests", "support"):
            allowed = TEST_SYSTEM_LIBS
        elif place.kind == "bench":
            allowed = TEST_SYSTEM_LIBS | BENCH_LIBS
        elif place.kind == "tool":
            allowed = TOOL_SYSTEM_LIBS.get(place.folder, set())
        else:
            allowed = set()
        return None if library in allowed else f"{place.name} may not link the system library {library}"
    source = os.path.relpath(os.path.join(tree.source, library["paths"]["source"]), tree.source)
    if source.startswith(".."):
        test_library = library["name"] in TEST_LIBS
        if test_library and place.kind in ("tests", "support", "bench"):
            return None
        return f"{place.name} may not link {library['name']}"
    owner = place_of(source + "/x")
    if owner.kind != "area":
        if place.kind in ("tests", "support", "bench") and owner.kind == "support":
            return None
        return f"{place.name} may not link a library of {owner.name}"
    if place.kind in ("area", "tests"):
        if reads_area(place.area, owner.area):
            return None
        reader = place.area if place.kind == "area" else f"tests of {place.area}"
        return f"{reader} may not link a library of {owner.area}"
    if place.kind in ("support", "bench"):
        return None
    return f"{place.name} may not link a library of {owner.area}"


def link_faults(trees, root):
    faults = collections.defaultdict(set)
    for tree in trees:
        for target, fragment, asker in tree.link_lines():
            if asker is None:
                continue  # the toolchain's default libraries
            for item in fragment.split():
                if item.startswith("-") and not item.startswith("-l"):
                    continue  # a linker flag
                kind, library = library_name(item, tree)
                why = link_fault(asker.rsplit(":", 1)[0], kind, library, tree)
                if why:
                    shown = library["name"] if kind == "target" else item
                    faults[(asker, shown, why)].add((target["name"], os.path.relpath(tree.build, root)))
    return [f"{asker}: links {shown}  ({why}; on the link line of {names(where)})"
            for (asker, shown, why), where in sorted(faults.items())]


def names(where, shown=3):
    """'a, b, c and 4 more in build/win, build/native' of (name, tree) pairs."""
    targets = sorted({n for n, _ in where})
    trees = sorted({t for _, t in where if t})
    text = ", ".join(targets[:shown]) + (f" and {len(targets) - shown} more" if len(targets) > shown else "")
    return text + (f" in {', '.join(trees)}" if trees else "")


def graph(edges):
    """Lines 'folder -> folder count, ...' of the app/ and devices/ sub-folders, arrows up marked."""
    counts = collections.defaultdict(collections.Counter)
    up = set()
    for (src, _), entry in edges.items():
        reader = place_of(src)
        if reader.kind != "area" or reader.folder is None or reader.area not in GRAPH_AREAS:
            continue
        for dst in entry["resolved"]:
            target = place_of(dst)
            if target.name != reader.name:
                counts[reader.name][target.name] += 1
                if target.kind == "area" and area_reads(reader, target.area, target.folder):
                    up.add((reader.name, target.name))
    lines = []
    for area in GRAPH_AREAS:
        for folder in ORDER[area]:
            name = f"{area}/{folder}"
            arrows = ", ".join(f"{b} {n}" + (" (up)" if (name, b) in up else "") for b, n in sorted(counts[name].items()))
            lines.append(f"{name} -> {arrows or '(nothing of another folder)'}")
    return lines


# ---- Running ---------------------------------------------------------------------------------

def find_trees(root, builds, require):
    paths = builds or [os.path.join(root, b) for b in BUILD_TREES]
    trees = []
    for p in paths:
        if builds or os.path.isdir(os.path.join(p, ".cmake/api/v1/reply")):
            tree = Tree(p)
            if os.path.realpath(tree.source) != os.path.realpath(root):
                raise FileNotFoundError(f"{p} was configured from {tree.source}, not from {root}")
            trees.append(tree)
    if require and not trees:
        raise FileNotFoundError("no configured build tree (run scripts/build.sh first)")
    return trees


def check(root, builds=(), require=False, show_graph=False):
    trees = find_trees(root, builds, require)
    files = tree_files(root)
    edges = walk_includes(root, files, trees)
    if show_graph:
        for line in graph(edges):
            print(line)
        return 0
    reach = support_reach(edges)
    faults = include_faults(edges, reach) + source_faults(trees, root, reach) + link_faults(trees, root)
    for line in faults:
        print(line)
    if not trees:
        print("note: no configured build tree; includes were resolved by name, link lines not read")
    return 1 if faults else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", action="append", default=[])
    parser.add_argument("--require-build", action="store_true")
    parser.add_argument("--graph", action="store_true")
    args = parser.parse_args()
    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True, text=True, check=True,
                          cwd=os.path.dirname(os.path.abspath(__file__))).stdout.strip()
    try:
        return check(root, args.build, args.require_build, args.graph)
    except FileNotFoundError as e:
        print(f"check_layers: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
