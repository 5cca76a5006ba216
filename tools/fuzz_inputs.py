#!/usr/bin/env python3
"""Fuzz test of Shoalix's input handling.

Mutates a short case made from the bundled example (40 cells, three weeks
of three-hourly waves): configuration keys get junk values, lines are
deleted, duplicated or swapped, input files are truncated or corrupted,
file keys point at other files of the case. Every mutated case is run by
the program in its own folder and judged:

  ok               exit 0, every output printable
  stopped          exit 1 with an "ERROR:" line on the console
  silent stop      exit 1 through one of the documented stops without an
                   "ERROR:" line (command line, missing configuration,
                   diffracting groins without a tip depth)
  long run         still running at the time limit with a step count
                   (NTS in the run summary) above LONG_RUN_STEPS: a valid
                   request for a long run, not a fault

and these are faults, which make the test fail:

  sanitizer        an AddressSanitizer or UndefinedBehaviorSanitizer report
  signal           the program died on a signal
  hang             still running at the time limit without a long run
  non-finite       exit 0 with nan or inf in the print file or a column file
  asterisks        exit 0 with a value too wide for its column-file field
  no error line    exit 1 without an "ERROR:" line and no documented stop
  input replaced   an input file changed or vanished during the run

Each case draws its mutations from its own seed (the run seed and the case
number), so a case replays alone with --first N --cases 1. Faulty cases are
kept under --keep for inspection. Standard library only.

  fuzz_inputs.py --binary build/asan/shoalix --cases 2000 --seed 1 --workers 2
"""

import argparse
import hashlib
import multiprocessing
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLE = os.path.join(HERE, "..", "examples", "curved_coast")
KEYS_SOURCE = os.path.join(HERE, "..", "src", "input", "config_keys.cpp")

NX = 40
WAVE_RECORDS = 72  # 9 days of three-hourly records
LONG_RUN_STEPS = 20000
LEAK_CHECK_EVERY = 8
COLUMN_EXTENSIONS = ("slo", "qtr", "off", "mqn", "mqr", "mql", "vcc", "vcx")
CONFIG = "case.cfg"
INPUTS = ("case.cfg", "shore.dat", "reg.dat", "waves.dat")
FILE_KEYS = ("INIFILE", "REGFILE", "PRFILE", "DXFILE", "BYPFILE", "INLNAME")

FAULTS = ("sanitizer", "signal", "hang", "non-finite", "asterisks", "no error line",
          "input replaced")

JUNK_NUMBERS = [
    "0", "-0", "1", "-1", "2", "0.5", "-0.5", "12.5", "40", "41", "39", "4000", "4001",
    "99999", "1e6", "-1e6", "1e7", "1e11", "1e30", "1e38", "-1e38", "3.4e38", "1e39",
    "1e-30", "1e-38", "1e-45", "1e-300", "1e300", "2147483647", "2147483648",
    "-2147483648", "0.0001", "0.001", "200", "20000100", "20001301", "20000229",
    "19990229", "20200132", "99999999", "-20200101", "18000000", "18000001",
    "3*0.5", "2*", "1d2", "1.5e+2", "007", "+5",
]
JUNK_TEXT = [
    "", " ", "nan", "inf", "-inf", "abc", "1e", ".", "*", "/", ",", ",,", "1,2", "1 2 3",
    "'x'", '"', '"a b"', "T", "F", ".true.", "(m)", "(ft)", "m", "x" * 300,
    "9" * 40, "\t", "1/2", "\x00", "\xff\xfe", "\u00e9",
]
JUNK_NAMES = [
    "run.prt", CONFIG, "shore.dat", "reg.dat", "waves.dat", "missing.dat", "sub",
    "sub/x.prt", "sub/../run.prt", "./run.prt", ".prt", "a.b.c", "out.v2/run.prt",
    "nofolder/run.prt", "shore.slo", "run.slo", '"my file.prt"', '"unterminated',
]


def config_keys():
    """Every key of the reader's table, read from its source."""
    try:
        with open(KEYS_SOURCE, encoding="utf-8") as f:
            keys = re.findall(r'KEY\("([A-Z0-9_]+)"', f.read())
    except OSError:
        keys = []
    return keys or ["NX", "DX", "DT", "DTSAVE", "K1", "HAMP", "D50", "ISWBEG", "ISWEND"]


def values_file(title, values):
    lines = [title, "cut from the example", "for the fuzz test", "length unit m"]
    for k in range(0, len(values), 10):
        lines.append("".join("%10.2f" % v for v in values[k:k + 10]))
    return "\n".join(lines) + "\n"


def read_values(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()[4:]
    return [float(t) for line in lines for t in line.replace(",", " ").split()]


def base_case():
    """The files of the base case: name -> bytes."""
    with open(os.path.join(EXAMPLE, "curved_coast_waves.dat"), encoding="utf-8") as f:
        waves = f.read().splitlines()[:WAVE_RECORDS]
    shore = read_values(os.path.join(EXAMPLE, "curved_coast_shore.dat"))[60:60 + NX]
    reg = read_values(os.path.join(EXAMPLE, "curved_coast_reg.dat"))[60:60 + NX]
    cfg = "\n".join([
        "SHOALIX:",
        "TITLE: fuzz case",
        "GENUNITS: (m)",
        "WAVUNITS: (m)",
        "INIFILE: shore.dat",
        "REGFILE: reg.dat",
        "PRFILE: run.prt",
        "NX: %d" % NX,
        "DX: 50",
        "X0: 0",
        "SIMDATS: 20200101",
        "SIMDATE: 20200108",
        "DT: 3",
        "DTSAVE: 24",
        "DTADAPT: 1",
        "DTMIN: 0.25",
        "NUMWAVES: 1",
        "WAVEID: 20 10.0 %d waves.dat" % WAVE_RECORDS,
        "HAMP: 1.0",
        "THETAAMP: 1.0",
        "THETADEL: 0.0",
        "GAMMA: 0.78",
        "IREG: 1",
        "ISMOOTH: 11",
        "D50: 0.25",
        "DCLOS: 8",
        "BERMHT: 2",
        "K1: 0.5",
        "K2: 0.25",
        "LBCTYPE: 0",
        "RBCTYPE: 0",
        "PRTOUT: T",
        "PRWARN: F",
        "PRDATE: 20200105",
        "ISWBEG: 30",
        "ISWEND: 35",
        "SWY1: 100",
        "SWY2: 100",
    ]) + "\n"
    return {
        CONFIG: cfg.encode(),
        "shore.dat": values_file("fuzz shoreline", shore).encode(),
        "reg.dat": values_file("fuzz regional contour", reg).encode(),
        "waves.dat": ("\n".join(waves) + "\n").encode(),
    }


# ---------------------------------------------------------------------------
# Mutations. Each takes the random source and the files (name -> bytes) and
# changes the files in place.

def config_lines(files):
    return files[CONFIG].decode("utf-8", "surrogateescape").split("\n")


def set_config_lines(files, lines):
    files[CONFIG] = "\n".join(lines).encode("utf-8", "surrogateescape")


def junk_value(rnd):
    pick = rnd.random()
    if pick < 0.55:
        return rnd.choice(JUNK_NUMBERS)
    if pick < 0.85:
        return rnd.choice(JUNK_TEXT)
    return rnd.choice(JUNK_NAMES)


def key_with_junk(rnd, files, keys):
    lines = config_lines(files)
    key = rnd.choice(keys)
    if key == "WAVEID":
        fields = ["20", "10.0", str(WAVE_RECORDS), "waves.dat"]
        fields[rnd.randrange(4)] = junk_value(rnd)
        value = " ".join(fields)
    elif key in FILE_KEYS:
        value = rnd.choice(JUNK_NAMES) if rnd.random() < 0.7 else junk_value(rnd)
    else:
        value = junk_value(rnd)
    line = "%s: %s" % (key if rnd.random() < 0.9 else key.lower(), value)
    same = [i for i, l in enumerate(lines) if l.split(":")[0].strip().upper() == key]
    if same and rnd.random() < 0.6:
        lines[rnd.choice(same)] = line
    else:
        lines.insert(rnd.randrange(len(lines) + 1), line)
    set_config_lines(files, lines)


def delete_config_line(rnd, files, keys):
    lines = config_lines(files)
    if len(lines) > 1:
        del lines[rnd.randrange(len(lines))]
    set_config_lines(files, lines)


def duplicate_config_line(rnd, files, keys):
    lines = config_lines(files)
    i = rnd.randrange(len(lines))
    for _ in range(rnd.choice([1, 1, 2, 5, 300])):
        lines.insert(rnd.randrange(len(lines) + 1), lines[i])
    set_config_lines(files, lines)


def swap_config_lines(rnd, files, keys):
    lines = config_lines(files)
    i, j = rnd.randrange(len(lines)), rnd.randrange(len(lines))
    lines[i], lines[j] = lines[j], lines[i]
    set_config_lines(files, lines)


def truncate_file(rnd, files, keys):
    name = rnd.choice(INPUTS)
    data = files[name]
    files[name] = data[:rnd.randrange(len(data) + 1)]


def corrupt_bytes(rnd, files, keys):
    name = rnd.choice(INPUTS)
    data = bytearray(files[name])
    for _ in range(rnd.choice([1, 1, 2, 4, 16])):
        if not data:
            break
        i = rnd.randrange(len(data))
        choice = rnd.random()
        if choice < 0.4:
            data[i] = rnd.randrange(256)
        elif choice < 0.7:
            data[i:i] = rnd.choice([b"-", b".", b"e", b"9", b",", b"/", b"*", b" ", b"\n", b"\r\n",
                                    b"\t", b"\x00", b"'", b'"', b":", b"\xef\xbb\xbf"])
        else:
            del data[i]
    files[name] = bytes(data)


def data_value_junk(rnd, files, keys):
    name = rnd.choice(INPUTS[1:])
    text = files[name].decode("utf-8", "surrogateescape")
    tokens = list(re.finditer(r"[-+0-9.eE]+", text))
    if not tokens:
        return
    t = rnd.choice(tokens)
    value = rnd.choice(JUNK_NUMBERS + ["nan", "inf", "", "x", "1e999", "0", "-99"])
    files[name] = (text[:t.start()] + value + text[t.end():]).encode("utf-8", "surrogateescape")


def data_lines(rnd, files, keys):
    name = rnd.choice(INPUTS[1:])
    lines = files[name].decode("utf-8", "surrogateescape").split("\n")
    i = rnd.randrange(len(lines))
    what = rnd.random()
    if what < 0.4:
        del lines[i]
    elif what < 0.7:
        lines.insert(i, lines[rnd.randrange(len(lines))])
    else:
        words = lines[i].split()
        if words:
            del words[rnd.randrange(len(words))]
        lines[i] = " ".join(words)
    files[name] = "\n".join(lines).encode("utf-8", "surrogateescape")


def line_ends(rnd, files, keys):
    name = rnd.choice(INPUTS)
    if rnd.random() < 0.5:
        files[name] = files[name].replace(b"\n", b"\r\n")
    else:
        files[name] = b"\xef\xbb\xbf" + files[name]


MUTATIONS = [
    (key_with_junk, 10), (delete_config_line, 3), (duplicate_config_line, 2),
    (swap_config_lines, 1), (truncate_file, 2), (corrupt_bytes, 3), (data_value_junk, 3),
    (data_lines, 2), (line_ends, 1),
]


def mutate(rnd, files, keys):
    funcs = [f for f, w in MUTATIONS for _ in range(w)]
    applied = []
    for _ in range(rnd.choice([1, 1, 1, 2, 2, 3])):
        f = rnd.choice(funcs)
        f(rnd, files, keys)
        applied.append(f.__name__)
    return applied


# ---------------------------------------------------------------------------
# Safety: every file the case names stays inside its folder (the case runs
# two folders deep, so at most two ".." lead out of it and stay in the case
# root), and nothing names a device or an absolute path.

def file_value(value):
    v = value.strip()
    if v.startswith('"'):
        v = v[1:]
    return v


def unsafe_name(name):
    name = name.replace("\\", "/")
    if name.startswith("/") or name.startswith("~"):
        return True
    depth = 0
    for part in name.split("/"):
        if part == "..":
            depth -= 1
        elif part not in ("", "."):
            depth += 1
        if depth < -2:
            return True
    return False


def make_safe(files):
    lines = config_lines(files)
    for i, line in enumerate(lines):
        if ":" not in line:
            continue
        key, value = line.split(":", 1)
        key = key.rstrip().upper()
        names = []
        if key in FILE_KEYS:
            names = [file_value(value)]
        elif key in ("WAVEID", "WLFILE", "TIDEFILE"):
            names = [w.strip("'\"") for w in re.split(r"[ ,\t]+", value.strip()) if w]
        if any(unsafe_name(n) or "/dev" in n or "/proc" in n for n in names):
            lines[i] = key + ": missing.dat"
    set_config_lines(files, lines)


# ---------------------------------------------------------------------------
# One case.

SANITIZER = re.compile(rb"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:")
NON_FINITE = re.compile(rb"(?<![A-Za-z])(-?nan|-?inf|infinity)(?![A-Za-z])", re.I)
SILENT_STOPS = (b"Diffracting groin depth file DDG omitted", b"Please include a valid Shoalix",
                b"--> Cannot find the input file")


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha1(f.read()).hexdigest()


def head_and_tail(path, n=1 << 20):
    size = os.path.getsize(path)
    with open(path, "rb") as f:
        if size <= 2 * n:
            return f.read()
        head = f.read(n)
        f.seek(size - n)
        return head + f.read(n)


def run_summary_steps(folder):
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if name.endswith(COLUMN_EXTENSIONS) or name in INPUTS:
                continue
            try:
                with open(path, "rb") as f:
                    m = re.search(rb"NTS =\s*(\d+)", f.read(1 << 16))
            except OSError:
                continue
            if m:
                return int(m.group(1))
    return 0


def judge_outputs(folder, before):
    """Fault of a finished run's files, or None."""
    for name, h in before.items():
        path = os.path.join(folder, name)
        if not os.path.isfile(path) or digest(path) != h:
            return "input replaced", name
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, folder)
            if rel in before or name.startswith("console"):
                continue
            data = head_and_tail(path)
            if name.rsplit(".", 1)[-1] in COLUMN_EXTENSIONS:
                if b"*" in data:
                    return "asterisks", rel
                if NON_FINITE.search(data):
                    return "non-finite", rel
            else:
                # The title line of the run summary repeats the user's text.
                body = b"\n".join(l for l in data.split(b"\n") if not l.startswith(b"  RUN"))
                if NON_FINITE.search(body):
                    return "non-finite", rel
    return None


def run_case(args):
    binary, seed, index, timeout, keep, keys, base, root = args
    rnd = random.Random(seed * 1000003 + index)
    files = dict(base)
    applied = mutate(rnd, files, keys)
    make_safe(files)

    case_root = os.path.join(root, "case%d" % index)
    folder = os.path.join(case_root, "a", "b")
    os.makedirs(os.path.join(folder, "sub"))
    os.makedirs(os.path.join(folder, "out.v2"))
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    before = {name: digest(os.path.join(folder, name)) for name in files}

    console = os.path.join(folder, "console.txt")
    errors = os.path.join(folder, "console.err")
    # The leak check at exit triples the start-up cost of a short run: it is
    # made in one case of every LEAK_CHECK_EVERY.
    leaks = 1 if index % LEAK_CHECK_EVERY == 0 else 0
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=%d:exitcode=99" % leaks,
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=99")
    start = time.time()
    with open(console, "wb") as out, open(errors, "wb") as err:
        proc = subprocess.Popen([binary, CONFIG], cwd=folder, stdout=out, stderr=err, env=env,
                                stdin=subprocess.DEVNULL)
        try:
            rc = proc.wait(timeout=timeout)
            timed_out = False
        except subprocess.TimeoutExpired:
            proc.kill()
            rc = proc.wait()
            timed_out = True
    seconds = time.time() - start
    text = head_and_tail(console) + head_and_tail(errors)

    detail = ""
    if SANITIZER.search(text):
        kind = "sanitizer"
    elif timed_out:
        kind = "long run" if run_summary_steps(folder) > LONG_RUN_STEPS else "hang"
    elif rc < 0:
        kind, detail = "signal", str(-rc)
    elif rc == 0:
        found = judge_outputs(folder, before)
        kind, detail = found if found else ("ok", "")
    else:
        if re.search(rb"(^|\n)ERROR: ", text):
            kind = "stopped"
            m = re.search(rb"(^|\n)ERROR: ([^\n]*)", text)
            detail = m.group(2).decode("latin-1").strip()[:60]
        elif any(s in text for s in SILENT_STOPS):
            kind = "silent stop"
        else:
            kind = "no error line"
        if kind != "no error line":
            lost = [n for n, h in before.items()
                    if not os.path.isfile(os.path.join(folder, n))
                    or digest(os.path.join(folder, n)) != h]
            if lost:
                kind, detail = "input replaced", lost[0]

    if kind in FAULTS and keep:
        target = os.path.join(keep, "%s-%d" % (kind.replace(" ", "_"), index))
        shutil.rmtree(target, ignore_errors=True)
        shutil.copytree(folder, target, ignore=shutil.ignore_patterns("console.*"))
        with open(os.path.join(target, "FUZZ.txt"), "w") as f:
            f.write("case %d seed %d mutations %s\nrc %s kind %s %s\n" %
                    (index, seed, applied, rc, kind, detail))
            f.write(text[-4000:].decode("latin-1"))
    shutil.rmtree(case_root, ignore_errors=True)
    return index, kind, detail, seconds, applied


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--binary", required=True, help="the shoalix program (sanitized build)")
    p.add_argument("--cases", type=int, default=2000)
    p.add_argument("--first", type=int, default=0, help="number of the first case")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--workers", type=int, default=2)
    p.add_argument("--timeout", type=float, default=10.0, help="seconds per case")
    p.add_argument("--keep", default="", help="folder that receives the faulty cases")
    p.add_argument("--progress", type=int, default=0, help="print counts every N cases")
    p.add_argument("--messages", type=int, default=0,
                   help="list the N most frequent stop messages")
    a = p.parse_args()

    binary = os.path.abspath(a.binary)
    if not os.access(binary, os.X_OK):
        sys.exit("no program at " + binary)
    keep = os.path.abspath(a.keep) if a.keep else ""
    if keep:
        os.makedirs(keep, exist_ok=True)
    keys = config_keys()
    base = base_case()
    faults = set(FAULTS)

    counts = {}
    messages = {}
    examples = {}
    slowest = (0.0, -1)
    start = time.time()
    with tempfile.TemporaryDirectory(prefix="shoalix_fuzz_") as root:
        jobs = [(binary, a.seed, i, a.timeout, keep, keys, base, root)
                for i in range(a.first, a.first + a.cases)]
        with multiprocessing.Pool(a.workers) as pool:
            for n, (index, kind, detail, seconds, applied) in enumerate(
                    pool.imap_unordered(run_case, jobs, chunksize=4), 1):
                counts[kind] = counts.get(kind, 0) + 1
                if kind == "stopped":
                    messages[detail] = messages.get(detail, 0) + 1
                if kind not in examples or kind in faults:
                    examples.setdefault(kind, []).append((index, detail, applied))
                slowest = max(slowest, (seconds, index))
                if a.progress and n % a.progress == 0:
                    print("%d cases, %.0f s: %s" % (n, time.time() - start, counts), flush=True)

    total = sum(counts.values())
    print("%d cases (seed %d, first %d) in %.0f s; slowest case %d took %.1f s" %
          (total, a.seed, a.first, time.time() - start, slowest[1], slowest[0]))
    for kind in sorted(counts, key=lambda k: -counts[k]):
        mark = "FAULT " if kind in faults else ""
        print("  %s%-18s %7d" % (mark, kind, counts[kind]))
    for text in sorted(messages, key=lambda t: -messages[t])[:a.messages]:
        print("    %6d  ERROR: %s" % (messages[text], text))
    found = [k for k in counts if k in faults]
    for kind in found:
        for index, detail, applied in examples[kind][:10]:
            print("  %s: case %d %s %s" % (kind, index, detail, applied))
    passed = 0 if found else 1
    print("fuzz: %d kinds of fault" % len(found))
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
