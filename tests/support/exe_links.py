#!/usr/bin/env python3
"""Checks what went into a built Windows executable: the objects of each area (from the linker's
map) and the DLLs it imports (from objdump -p of the executable).

  exe_links.py --exe EXE --map MAP --objdump OBJDUMP
               [--areas AREA...]     the build tree's objects come from exactly these areas,
                                     each with at least one object
               [--no-import DLL...]  the executable imports none of these DLLs

An object's area is the first folder of its path in the build tree (app/libapp.a(...),
framework/CMakeFiles/framework_main.dir/WinMain.cpp.obj); objects from outside the build tree
(the compiler's runtime, import libraries) belong to the toolchain. Prints what it found and
every failure, and exits 1 on a failure.
"""
import argparse
import collections
import re
import subprocess
import sys

ARCHIVE_MEMBER = re.compile(r"(?:^|\s)([^\s()]+\.a)\(([^)\s]+)\)", re.M)
OBJECT = re.compile(r"(?:^|\s)([^\s()]+\.(?:obj|o|res))(?=\s|$)", re.M)
IMPORT = re.compile(r"^\s*DLL Name:\s*(\S+)", re.M)


def objects_by_area(map_text):
    """{area: set of objects} of the build tree's objects named in a GNU ld map."""
    areas = collections.defaultdict(set)
    found = {f"{a}({m})" for a, m in ARCHIVE_MEMBER.findall(map_text)} | set(OBJECT.findall(map_text))
    for obj in found:
        if not obj.startswith("/") and "/" in obj:
            areas[obj.split("/", 1)[0]].add(obj)
    return areas


def imports(objdump, exe):
    """The DLL names in the executable's import table, in lower case."""
    out = subprocess.run([objdump, "-p", exe], capture_output=True, text=True, check=True).stdout
    return sorted({name.lower() for name in IMPORT.findall(out)})


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--map", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--areas", nargs="*")
    parser.add_argument("--no-import", nargs="*", default=[])
    args = parser.parse_args()

    with open(args.map, encoding="utf-8", errors="replace") as f:
        areas = objects_by_area(f.read())
    dlls = imports(args.objdump, args.exe)
    name = args.exe.rsplit("/", 1)[-1]
    print(f"{name}: objects by area: " + ", ".join(f"{a} {len(o)}" for a, o in sorted(areas.items())))
    print(f"{name}: imports " + ", ".join(dlls))

    failures = []
    if args.areas is not None:
        for area in args.areas:
            if not areas.get(area):
                failures.append(f"{name} holds no object of {area}")
        for area, objs in sorted(areas.items()):
            if area not in args.areas:
                failures.append(f"{name} holds objects of {area}: {', '.join(sorted(objs)[:5])}"
                                + (f" and {len(objs) - 5} more" if len(objs) > 5 else ""))
    for dll in args.no_import:
        if dll.lower() in dlls:
            failures.append(f"{name} imports {dll.lower()}")
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
