#!/usr/bin/env python3
"""Checks of the example case and the tools around the model.

Run from the repository root:

    /usr/bin/python3 -m unittest tools/test_tools.py

(The figures of tools/plot_run.py are the package's: python/tests/test_plot.py.)
"""

import datetime as dt
import filecmp
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import gen_waves  # noqa: E402
import make_example  # noqa: E402
import make_example_structures  # noqa: E402

# Every key the model's configuration reader recognises.  A misspelt key
# is not an error for the model (the line is silently a comment), so the
# example must only use names from this list.
KNOWN_KEYS = set("""
SHOALIX TITLE INIFILE REGFILE NUMWAVES WAVEID WLFILE TIDEFILE KTIDE PRFILE
DXFILE GENUNITS X0 Y0 AZIMUTH NX DX SIMDATS SIMDATE DT DTSAVE K1 IK1END K2
IK2END HAMP IHAMPEND THETAAMP ITHETAAMPEND THETADEL ITHETADELEND BERMHT
IBERMHTEND DCLOS IDCLOSEND PRTOUT PRWARN PRDATE ISMOOTH IREG DTADAPT DTMIN
DTMAX NSTABDTMIN STABMIN STABMAX GAMMA WAVREGANG IWAVREGSMOOTH WAVUNITS D50
LBCTYPE LMOVY LMOVPER LGROINY RBCTYPE RMOVY RMOVPER RGROINY IXNDG YNDG PNDG
IXDG YDG DDG PDG DBI1 DBY1 DBDEP1 DBI2 DBY2 DBDEP2 TRANDB IDB1 IDBN KTMETDB
HDB BDB SSDB SHSDB D50DB PDB DTWL ISWBEG ISWEND SWY1 SWY2 BFDATS BFDATE IBFS
IBFE YADD BYPFILE QQDATS QQDATE IQQS IQQE BPDATS BPDATE IBPS IBPE QBP IINLS
IINLE INLNAME IBYPL1 IBYPL2 IBYPR1 IBYPR2 VVSE VVSF VVSBL VVSBR VVSAL VVSAR
VVSEQ VVSFQ VVSBQL VVSBQR VVSAQL VVSAQR YINLL YINLR JBCL JBCR IMOR IDREDS
IDREDE DRDAY DREDV ITORVV1 ITORVV2 ITORVQ1 ITORVQ2
""".split())


def read_cfg(path):
    """(key, value) pairs the way the model reads them: text before the
    first colon, upper-cased, trailing blanks ignored, leading ones not."""
    pairs = []
    with open(path) as f:
        for line in f:
            key, sep, value = line.rstrip("\n").partition(":")
            if sep:
                pairs.append((key.rstrip().upper(), value.strip()))
    return pairs


def read_grid_file(path):
    """Values of a shoreline-type file: 4 header lines, then groups of 10."""
    with open(path) as f:
        lines = f.read().splitlines()[4:]
    return [[float(v) for v in line.replace(",", " ").split()] for line in lines if line.strip()]


class ExampleCase(unittest.TestCase):
    # The bundled example checked here, and the script that writes its data.
    NAME, GENERATOR = "curved_coast", make_example

    def setUp(self):
        self.case = os.path.join(ROOT, "examples", self.NAME)
        self.cfg = read_cfg(os.path.join(self.case, self.NAME + ".cfg"))
        self.values = {}
        for k, v in self.cfg:
            self.values.setdefault(k, []).append(v)

    def test_every_setting_line_names_a_known_key(self):
        for key, _ in self.cfg:
            self.assertTrue(key in KNOWN_KEYS, "unknown key (would be ignored): %r" % key)
        for required in ("SHOALIX", "INIFILE", "WAVEID", "PRFILE", "HAMP", "THETAAMP"):
            self.assertIn(required, self.values)

    def test_input_files_match_the_configuration(self):
        nx = int(self.values["NX"][0])
        for key in ("INIFILE", "REGFILE"):
            rows = read_grid_file(os.path.join(self.case, self.values[key][0]))
            self.assertEqual(sum(len(r) for r in rows), nx, key)
            # groups of ten, one per line, so the model reads every value
            self.assertTrue(all(len(r) == 10 for r in rows[:-1]), key)
            self.assertLessEqual(len(rows[-1]), 10, key)

        cell, depth, count, name = self.values["WAVEID"][0].split()
        self.assertTrue(1 <= int(cell) <= nx)
        self.assertGreater(float(depth), 0.0)
        with open(os.path.join(self.case, name)) as f:
            recs = [line.split() for line in f if line.strip()]
        self.assertEqual(int(count), len(recs))

        # The run reads one record per DT-step from SIMDATS to SIMDATE and
        # must neither run out of records nor cycle past the count.
        start = dt.datetime.strptime(self.values["SIMDATS"][0], "%Y%m%d")
        end = dt.datetime.strptime(self.values["SIMDATE"][0], "%Y%m%d")
        step_h = float(self.values["DT"][0])
        steps = round((end - start).total_seconds() / 3600.0 / step_h)
        self.assertEqual(recs[0][:2], [start.strftime("%Y%m%d"), "0000"])
        self.assertGreaterEqual(len(recs), steps + 1)
        # first two records fix the wave interval: same day, DT apart
        self.assertEqual(recs[0][0], recs[1][0])
        self.assertEqual(int(recs[1][1]) - int(recs[0][1]), int(step_h) * 100)
        self.assertEqual(float(self.values["DTSAVE"][0]) % step_h, 0.0)

    def test_committed_inputs_are_regenerated_exactly(self):
        with tempfile.TemporaryDirectory() as tmp:
            import shutil
            shutil.copy(os.path.join(self.case, self.NAME + ".cfg"), tmp)
            devnull = open(os.devnull, "w")
            old, sys.stdout = sys.stdout, devnull
            try:
                rc = self.GENERATOR.main(["--outdir", tmp])
            finally:
                sys.stdout = old
                devnull.close()
            self.assertEqual(rc, 0)
            for name in (self.NAME + "_shore.dat", self.NAME + "_reg.dat",
                         self.NAME + "_waves.dat"):
                self.assertTrue(filecmp.cmp(os.path.join(tmp, name),
                                            os.path.join(self.case, name), shallow=False), name)


class GroinFieldExample(ExampleCase):
    NAME, GENERATOR = "groin_field", make_example_structures


class WaveGenerator(unittest.TestCase):
    def records(self, **over):
        argv = ["--start", "20231230", "--years", "1", "--step-hours", "3",
                "--mean-angle", "-35", "--seed", "7", "--out", "-"]
        for k, v in over.items():
            argv += ["--" + k.replace("_", "-"), str(v)]
        return list(gen_waves.generate(gen_waves.parse_args(argv)))

    def test_records_are_regular_and_physically_valid(self):
        recs = self.records(storms_per_year=40)
        # 2023-12-30 plus one year (leap day included) plus one extra day
        self.assertEqual(len(recs), (366 + 1) * 8)
        for (t0, *_), (t1, *_) in zip(recs, recs[1:]):
            self.assertEqual(t1 - t0, dt.timedelta(hours=3))
        for t, h, period, ang in recs:
            h, period, ang = round(h, 2), round(period, 1), round(ang, 1)   # as written
            self.assertGreaterEqual(h, 0.1)         # never a calm record
            self.assertLessEqual(h / (1.56 * period ** 2), 0.045 + 1e-9)
            self.assertGreater(2.28 * h - 68.5 * (h / period) ** 2 / 9.806, 0.0)
            self.assertLessEqual(abs(ang), 60.0)
        self.assertGreater(max(r[1] for r in recs), 2.5)   # storms are present
        self.assertTrue(any(r[3] == -60.0 for r in recs))  # the clamp is active

    def test_winter_is_rougher_than_summer_and_seed_fixes_output(self):
        recs = self.records()
        jan = [h for t, h, *_ in recs if t.month == 1]
        jul = [h for t, h, *_ in recs if t.month == 7]
        self.assertGreater(sum(jan) / len(jan), 1.3 * sum(jul) / len(jul))
        self.assertEqual(recs, self.records())
        self.assertNotEqual(recs, self.records(seed=8))


if __name__ == "__main__":
    unittest.main()
