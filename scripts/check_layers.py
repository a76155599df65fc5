#!/usr/bin/env python3
"""Checks that no folder of the program includes a header of a folder above it.

Headers are included by their bare names (each area's folders are include directories), so a
name is resolved to the folder that holds it. Each area may include headers of the areas named
for it below and of its own folders; res/ (resource ids) may be read by any area. Prints every
offending line and exits 1, or exits 0 quietly.
"""
import os
import re
import subprocess
import sys

# Bottom-up. An area reads only the areas listed for it: ports and menus call no other
# subsystem, so they see only what every subsystem reads.
ALLOWED = {
    "framework": set(),
    "base": {"framework"},
    "snmp": set(),
    "devices": {"framework", "base", "snmp"},
    "ports": {"framework", "base"},
    "menus": {"framework", "base"},
    "app": {"framework", "base", "snmp", "devices", "ports", "menus"},
    "busreset": {"framework"},
}
NEUTRAL = {"res"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def main():
    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True,
                          text=True, check=True, cwd=os.path.dirname(os.path.abspath(__file__))).stdout.strip()
    files = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"],
                           capture_output=True, text=True, check=True, cwd=root).stdout.split()
    owner = {}  # header name -> areas that hold a header of that name
    for f in files:
        area = f.split("/", 1)[0]
        if f.endswith(".h") and (area in ALLOWED or area in NEUTRAL):
            owner.setdefault(os.path.basename(f), set()).add(area)
    faults = []
    for f in files:
        area = f.split("/", 1)[0]
        if area not in ALLOWED or not f.endswith((".h", ".cpp", ".rc")):
            continue
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                name = os.path.basename(m.group(1))
                holders = owner.get(name, set())
                if not holders or area in holders or holders & NEUTRAL:
                    continue
                if not holders & ALLOWED[area]:
                    faults.append(f"{f}:{number}: {line.strip()}  ({area} may not read {'/'.join(sorted(holders))})")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
