#!/usr/bin/env python3
"""Plants one violation of each kind in a copy of the tree and checks that check_layers.py
fails on each with a line naming the planted file, and that it passes on the unmodified copy,
with and without a configured build tree.

The copy gets a Windows build tree of its own (configured, not built: the check reads only
the CMake File API replies). Prints the check's output for each planted violation.
"""
import collections
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layers import tree_files  # noqa: E402

# what: the kind of violation; edits: (file, line appended to it); expect: a text of the
# reason; configure: the edit changes the build, so the tree is configured again.
Plant = collections.namedtuple("Plant", "what edits expect configure")
PLANTS = [
    Plant("an angle include of a higher area's header",
          [("devices/views/ViewNode.h", "#include <MainFrame.h>")], "devices may not read app", False),
    Plant("an include of a tree file that is not on the include path",
          [("ports/TelnetFraming.h", '#include "ViewNode.h"')], "not on the include path of", False),
    Plant("a devices sub-folder arrow up",
          [("devices/records/DeviceRecord.cpp", '#include "IpDeviceList.h"')],
          "devices/records may not read devices/discovery, which lies above it", False),
    Plant("an app sub-folder arrow up",
          [("app/views/LeftView.cpp", '#include "MainFrame.h"')],
          "app/views may not read app/frame, which lies above it", False),
    Plant("a lower area's test reading a support header of a higher area",
          [("tests/devices/views/ViewNodeTest.cpp", '#include "ViewsTestHost.h"')],
          "tests/support/ViewsTestHost.h reads app, which tests of devices may not read", False),
    Plant("a test peer reading more than it stands in front of",
          [("tools/printsim/SimConfig.cpp", '#include "../../devices/records/DeviceRecord.h"')],
          "tools/printsim may not read devices/records/DeviceRecord.h", False),
    Plant("a benchmark reading a test header outside tests/support",
          [("bench/views/ViewListBench.cpp", '#include "LinkHarness.h"'),
           ("tests/app/views/bench.cmake",
            "target_include_directories(views_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/ports)")],
          "bench/views may not read tests/ports", True),
    Plant("a benchmark compiling a test folder's source",
          [("tests/app/views/bench.cmake",
            "target_sources(views_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/ports/PortDialogLogicTest.cpp)")],
          "compiles tests/ports/PortDialogLogicTest.cpp beside bench/views/", True),
    Plant("an include found nowhere",
          [("devices/views/ViewNode.h", '#include "NoSuchHeader.h"')], "found nowhere, compiled for", False),
    Plant("Tolvane linking a devices library",
          [("busreset/tolvane.cmake", "target_link_libraries(Tolvane PRIVATE devices)")],
          "busreset may not link a library of devices", True),
    Plant("a devices library linking an app library",
          [("devices/views/views_core.cmake", "target_link_libraries(devices_core PUBLIC app_core)")],
          "devices may not link a library of app", True),
    Plant("a system SNMP library on a link line",
          [("snmp/transport.cmake", "target_link_libraries(snmp_core PUBLIC snmpapi)")],
          "snmpapi is a system SNMP library", True),
]


def copy_tree(root, to):
    for f in tree_files(root):
        os.makedirs(os.path.dirname(os.path.join(to, f)), exist_ok=True)
        shutil.copy2(os.path.join(root, f), os.path.join(to, f))
    subprocess.run(["git", "init", "-q"], cwd=to, check=True)


def configure(copy):
    build = os.path.join(copy, "build/win")
    query = os.path.join(build, ".cmake/api/v1/query")
    os.makedirs(query, exist_ok=True)
    for name in ("codemodel-v2", "toolchains-v1"):
        open(os.path.join(query, name), "w").close()
    subprocess.run(["cmake", "-S", copy, "-B", build, "-G", "Ninja",
                    "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(copy, "cmake/mingw32.cmake")],
                   capture_output=True, text=True, check=True)


def run_check(copy):
    done = subprocess.run([sys.executable, os.path.join(copy, "scripts/check_layers.py")],
                          capture_output=True, text=True, cwd=copy)
    return done.returncode, (done.stdout + done.stderr).splitlines()


def plant(copy, edits):
    """Appends the lines; returns {file: its old text} and the 'file:line:' of each planted line."""
    old, heads = {}, []
    for path, line in edits:
        full = os.path.join(copy, path)
        with open(full, encoding="utf-8") as f:
            old[full] = f.read()
        text = old[full] if old[full].endswith("\n") else old[full] + "\n"
        with open(full, "w", encoding="utf-8") as f:
            f.write(text + line + "\n")
        heads.append(f"{path}:{text.count(chr(10)) + 1}:")
    return old, heads


def restore(old):
    for full, text in old.items():
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def expect_pass(copy, what):
    code, lines = run_check(copy)
    faults = [l for l in lines if not l.startswith("note:")]
    ok = code == 0 and not faults
    print(f"== {what}: {'passes' if ok else 'FAILS (expected to pass)'}")
    for l in faults:
        print(f"   {l}")
    return ok


def expect_fault(copy, p):
    old, heads = plant(copy, p.edits)
    try:
        if p.configure:
            configure(copy)
        code, lines = run_check(copy)
    finally:
        restore(old)
    hits = [l for l in lines if l.startswith(tuple(heads)) and p.expect in l]
    ok = code == 1 and bool(hits)
    print(f"== {p.what}: {'reported' if ok else 'NOT REPORTED'}")
    for l in lines if not ok else hits:
        print(f"   {l}")
    return ok


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    scratch = tempfile.mkdtemp(prefix="kes-layers-")
    try:
        copy = os.path.join(scratch, "tree")
        copy_tree(root, copy)
        results = [expect_pass(copy, "the unmodified tree without a build tree")]
        bare = PLANTS[2]
        results.append(expect_fault(copy, bare._replace(what=bare.what + ", without a build tree")))
        configure(copy)
        results.append(expect_pass(copy, "the unmodified tree with its Windows build tree"))
        for p in PLANTS:
            results.append(expect_fault(copy, p))
        configure(copy)
        results.append(expect_pass(copy, "the tree again, every plant taken out"))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    failed = results.count(False)
    print(f"{len(results) - failed} of {len(results)} as expected")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
