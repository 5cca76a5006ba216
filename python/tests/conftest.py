"""Shared paths and cases of the package's tests."""
import os
import shutil

import pytest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
EXAMPLES = os.path.join(ROOT, "examples")
REFERENCE = os.path.join(ROOT, "tests", "reference")


def pytest_configure(config):
    # The short runs of these tests end before print dates and the like:
    # their warnings are expected (the tests of warnings catch them).
    config.addinivalue_line("filterwarnings", "ignore::shoalix.running.ShoalixWarning")


def example_config(name):
    return os.path.join(EXAMPLES, name, name + ".cfg")


def copy_case(src_dir, dst_dir):
    """The configuration and input files of a case folder copied (no README)."""
    os.makedirs(dst_dir, exist_ok=True)
    for f in os.listdir(src_dir):
        if f.endswith((".cfg", ".dat")):
            shutil.copy(os.path.join(src_dir, f), dst_dir)
    return dst_dir


def small_case(folder, start, end, nx=20, extra=""):
    """A straight beach of `nx` cells of 50 m under a constant oblique wave
    from `start` to `end` (YYYYMMDD), daily records; `extra` lines end the
    configuration. Returns the configuration's path."""
    os.makedirs(folder, exist_ok=True)
    values = ["%10.2f" % (100.0 + (20.0 if nx // 3 <= i < nx // 2 else 0.0)) for i in range(nx)]
    rows = ["".join(values[k:k + 10]) for k in range(0, nx, 10)]
    with open(os.path.join(folder, "shore.dat"), "w") as f:
        f.write("initial shoreline\n\n\n\n" + "\n".join(rows) + "\n")
    with open(os.path.join(folder, "wave.dat"), "w") as f:
        f.write("1.2 7.0 10.0\n")
    path = os.path.join(folder, "small.cfg")
    with open(path, "w") as f:
        f.write("SHOALIX:\nTITLE: small beach\nGENUNITS: (m)\nWAVUNITS: (m)\n"
                "INIFILE: shore.dat\nPRFILE: small.prt\nNX: %d\nDX: 50\n"
                "SIMDATS: %d\nSIMDATE: %d\nDT: 6\nDTSAVE: 24\nNUMWAVES: 1\n"
                "WAVEID: %d 10.0 0 wave.dat\nHAMP: 1\nTHETAAMP: 1\nD50: 0.3\nDCLOS: 8\nBERMHT: 2\nK1: 0.5\nK2: 0.3\n"
                % (nx, start, end, nx // 2) + extra)
    return path


@pytest.fixture
def console_program():
    """The console program of this build (SHOALIX_EXE, set by CTest)."""
    exe = os.environ.get("SHOALIX_EXE")
    if not exe or not os.access(exe, os.X_OK):
        pytest.skip("SHOALIX_EXE does not name the console program")
    return os.path.abspath(exe)
