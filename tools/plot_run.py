#!/usr/bin/python3
"""Plot a Shoalix run: the figures of the package (shoalix.plot).

Usage:
    plot_run.py RUN OUTDIR [--config FILE] [--title T]

RUN is a configuration (.cfg, run in memory), the output prefix of a
console run (e.g. out/example/curved_coast, its print file or a column
file) or a NetCDF file written from a run's dataset. The same as
`python3 -m shoalix plot RUN OUTDIR`; see the guide's Python chapter for
the figures.

Started by an interpreter that lacks the package or matplotlib (for
example a python3 of its own earlier on the PATH), the script runs itself
again under the first python3 that has them, /usr/bin/python3 included.
"""

import os
import subprocess
import sys

REEXEC_MARK = "SHOALIX_PLOT_REEXEC"
COLUMN_FILES = ("slo", "qtr", "off", "mqn", "mqr", "mql", "vcc", "vcx")


def interpreters_to_try():
    """python3 interpreters that may have the package: every python3 on the
    PATH, then the system one."""
    out = []
    for folder in os.environ.get("PATH", "").split(os.pathsep):
        path = os.path.join(folder or ".", "python3")
        if os.path.isfile(path) and os.access(path, os.X_OK):
            out.append(path)
    out.append("/usr/bin/python3")
    seen, unique = set(), []
    for path in out:
        key = os.path.realpath(path)
        if key not in seen:
            seen.add(key)
            unique.append(path)
    return unique


def run_again(argv):
    """Runs this script again under an interpreter that has shoalix and
    matplotlib and returns its exit status; 2 with a message when none has."""
    if os.environ.get(REEXEC_MARK) != "1":
        for exe in interpreters_to_try():
            probe = subprocess.run([exe, "-c", "import shoalix, matplotlib"],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if probe.returncode == 0:
                env = dict(os.environ, **{REEXEC_MARK: "1"})
                return subprocess.call([exe, os.path.abspath(__file__)] + list(argv), env=env)
    print("plot_run: the shoalix package and matplotlib are not available to %s nor to any "
          "python3 on the PATH.\n  Build and install the package (make python; Debian: "
          "apt-get install python3-matplotlib) and run\n"
          "  /usr/bin/python3 tools/plot_run.py RUN OUTDIR" % sys.executable, file=sys.stderr)
    return 2


def main(argv=None):
    argv = sys.argv[1:] if argv is None else list(argv)
    try:
        import matplotlib  # noqa: F401
        from shoalix.__main__ import main as shoalix_main
    except ImportError:
        return run_again(argv)
    # The prefix of a console run may be given with a trailing point or
    # the ending of one of its files.
    if argv and not argv[0].startswith("-"):
        run = argv[0]
        stem, ext = os.path.splitext(run)
        if run.endswith("."):
            argv[0] = run[:-1]
        elif ext.lstrip(".").lower() in COLUMN_FILES:
            argv[0] = stem
    return shoalix_main(["plot"] + argv)


if __name__ == "__main__":
    sys.exit(main())
