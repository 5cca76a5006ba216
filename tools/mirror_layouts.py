#!/usr/bin/env python3
"""Property test of Shoalix's structures: mirror images and the sand budget.

Draws random structure layouts on a short coast (groins, diffracting
groins, detached breakwaters, breakwaters sharing a wall, diffracting groins
on breakwater tips, inlets with jetties and dredging, beach fills, bypass
operations, seawalls, boundary groins) under random oblique waves for a few
weeks, and runs every layout twice: as drawn and as its mirror image (cell
j <-> NX+1-j, wall w <-> NX+2-w, wave angle A <-> -A, every left and right
key swapped). Each layout is judged:

  skipped      the input checks reject the layout (exit 1 with an "ERROR:"
               line before the time loop), the same for both images
  ok           both runs end with exit 0, their final shorelines mirror
               within --mirror-tol and each run's sand balances within its
               tolerance

and these are faults, which make the test fail:

  asymmetry    the final shorelines differ from their mirror by more than
               --mirror-tol (m) in some cell
  imbalance    a run's sand does not balance: over the whole grid the beach
               volume change must equal the fills and bypass placements,
               plus the drift in through wall 1 and out through wall NX+1,
               less what the inlets took in and did not release (the terms
               of the print file's budget block); tolerance 1 m3 plus
               --balance-rel of the volumes involved
  one-sided    one image is rejected at input and the other is not
  stopped      a run stops in the time loop (exit 1 after the simulation
               began), or dies on a signal, or hangs
  no budget    a run ends with exit 0 but without its budget block

A layout is drawn from its own seed (the run seed and the layout number),
so it replays alone with --first N --layouts 1; --keep FOLDER keeps the two
runs of every faulty layout. Standard library only.

Structure families. Every layout holds some of the families named by
--families (default: those of TESTED). Families in PENDING combine
structures whose mirror image or sand budget the model does not yet keep;
--families all draws from every family, for campaigns by hand:

  tested   groin      non-diffracting groins
           dgroin     diffracting groins
           fill       beach fills (some taking sand away)
           bypass     bypass operations (some taking sand away)
           seawall    seawalls behind the beach
           boundary   a groin on a boundary wall (a closed end)
           endgroin   a groin on the third wall from a grid end
           breakwater one or two detached breakwaters far off the beach
           tombolo    (with breakwater) one close enough for a tombolo
           tipgroin   (with breakwater) a diffracting groin on a tip
           shared     (with breakwater) two breakwaters sharing a wall
           leesource  (with breakwater) a fill or bypass in its lee
           inlet      an inlet with jetties on either or both mouths
           dredge     (with inlet) dredging events of its bodies
           normal     waves at exactly normal incidence
           closegroins two diffracting groins 1 to 3 walls apart (1 apart
                      is rejected at input, by both images)
           bothtips   (with breakwater) diffracting groins on both tips
           shorttip   (with breakwater) a tip groin short of the line
           fulltrans  (with breakwater) a breakwater of transmission 1
           computedkt (with breakwater) transmission computed from the
                      wave and a water-level series (crest-width or
                      rubble-mound formula, which may reach 1 or more)
           closebw    two breakwaters 1 or 2 cells apart
           dboundary  a diffracting groin on a boundary wall (a gated end)
           twoinlets  (with inlet) a second inlet; inlets of 1 to 3 cells
           moving     a moving end (LBCTYPE or RBCTYPE 3)
           gated      a gated end with a short boundary groin
           calm       records whose waves head out to sea, and calm ones;
                      some coasts turned by THETADEL so that the waves of
                      some walls head out to sea while others reach it
           storm      storms up to 4.5 m
           steep      offshore angles beyond 55 degrees
           k1seg      K1 in two segments, some with K2 in two as well
           stations   two or three wave stations
           seawallline a seawall on the shoreline itself
           endseawall a seawall on the cells beside a grid end
  pending    (none: the model keeps every family)

Rows. Besides the drawn layouts, the test runs the fixed layouts of
tests/cases/mirror_rows/ (ROWS below; each folder holds drawn/ and mirror/,
or one case): the minimal layouts of faults found before, each a row that
keeps its fault mended; a row of STOPPING_ROWS must stop in the time loop
with its ERROR line. PENDING_ROWS are run by --rows all only.

The test command runs the tested families only; once the model keeps the
mirror and the budget of a pending family, move it from PENDING to TESTED.

  mirror_layouts.py --binary build/release/shoalix --layouts 2000 --seed 1 \
      --families all --workers 2 --keep /tmp/mirror_faults
"""

import argparse
import multiprocessing
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

TESTED = ("groin", "dgroin", "fill", "bypass", "seawall", "boundary", "endgroin", "breakwater",
          "tombolo", "tipgroin", "shared", "leesource", "inlet", "dredge", "normal",
          "closegroins", "bothtips", "shorttip", "fulltrans", "computedkt", "closebw",
          "dboundary", "twoinlets", "moving", "gated", "calm", "storm", "steep", "k1seg",
          "stations", "seawallline", "endseawall")
PENDING = ()
# Fixed layouts (folders of tests/cases/mirror_rows/) and what each keeps.
ROWS = {
    "A1_two_dgroins_one_cell_apart": "the wall between two groins takes neither groin's wave",
    "A1_two_dgroins_one_cell_apart_straight": "the same on a straight coast",
    "A2_short_dgroin_on_bw_tip": "a groin short of the line on a first tip and on an end tip",
    "A3_dgroins_on_both_bw_tips": "groins on both tips of a breakwater",
    "A3_dgroins_on_both_bw_tips_straight": "the same on a straight coast",
    "A4_bw_trandb_1": "a breakwater of transmission 1 acts as none",
    "A4_bw_trandb_1_straight": "the same on a straight coast",
    "D1_dgroin_wall1_trandb1": "a groin on wall 1 beside a breakwater of transmission 1",
    "F2_groins_on_both_tips_tombolo": "groins on both tips of a breakwater with a tombolo",
    "F3_groins_on_both_tips_close_breakwaters": "the same beside a second breakwater",
    "A7_seawall_next_to_pinned_end": "a seawall on the shoreline beside a pinned end",
    "B1_k1_segments_stability": "K1 in segments",
    "B1b_k1_segments_inlet_jetty_fill": "K1 in segments with an inlet, jetty and fill",
    "B2_two_wave_stations": "two wave stations",
    "C1_moving_boundary_calm_steps": "a moving end through calm steps",
    "C2_gated_right_end_seawall": "a seawall beside a gated end",
    "C3_moving_right_end_seawall": "a seawall beside a moving end",
    "E1_runaway_two_dgroins_k2": "a runaway beside two diffracting groins",
    "G1_calm_record_at_an_end_station": "a calm record at a station that serves an end wall",
    "G2_computed_transmission_between_stations": "transmission computed from the wave of its "
                                                 "own stations",
    "G3_breakwater_centre_between_two_walls": "the same with the centre of a breakwater in a "
                                              "cell",
    "G4_computed_transmission_centre_in_a_cell": "a computed transmission on a curved offshore "
                                                 "contour, the middle of a breakwater in a cell",
    "F1_full_transmission_groin_by_closed_end": "a breakwater of transmission 1 beyond a buried "
                                                "groin on the third wall from a closed end",
    "F4_short_tip_groin_on_end_tip": "a groin short of the line on a breakwater's end tip beside "
                                     "an inlet and a closed end",
    "A5_two_bws_one_cell_apart_k2": "breakwaters one cell apart under a strong gradient term",
}
PENDING_ROWS = {}
# Rows that must stop in the time loop, with the start of their ERROR line.
STOPPING_ROWS = {"E1_runaway_two_dgroins_k2": "ERROR: Shoreline runs away at cell"}
FAULTS = ("asymmetry", "imbalance", "one-sided", "stopped", "no budget")

CONFIG = "case.cfg"
ROWS_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "cases", "mirror_rows")
STEP_HOURS = 3


# ---------------------------------------------------------------------------
# The layout: a coast, a wave climate and a list of structures, each a dict
# of its keys in the order the configuration wants them. Positions on the
# grid are kept as cells and walls so that the mirror can map them.


class Layout:
    def __init__(self):
        self.nx = 0
        self.dx = 0.0
        self.days = 0
        self.shore = []        # shoreline of cells 1..NX
        self.waves = []        # (date, hhmm, H, T, angle text)
        self.settings = []     # (key, value) of the coast
        self.items = []        # [(kind, [(key, value, role)])]; role: cell, wall, lr, ...
        self.families = set()  # families drawn
        self.stations = []     # further wave stations: (cell, records)
        self.wl = ""           # water-level records, when a breakwater computes its transmission


def date_of(day):
    """YYYYMMDD of day `day` counted from 1 January 2001 (day 0)."""
    months = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    m = 0
    while day >= months[m]:
        day -= months[m]
        m += 1
    return "2001%02d%02d" % (m + 1, day + 1)


def draw_waves(rnd, layout, normal, calm=False, storm_top=0.0, steep=False):
    """Three-hourly records over the run and a day more: a slowly varying
    oblique wave with a storm, or a constant wave at normal incidence; with
    `calm` some records head out to sea or have no height, `storm_top` the
    storm's largest height, `steep` angles up to 80 degrees."""
    n = (layout.days + 1) * 24 // STEP_HOURS + 1
    limit = 80.0 if steep else 55.0
    mean = rnd.choice((-1, 1)) * rnd.uniform(5.0, 60.0 if steep else 35.0)
    h0 = rnd.uniform(0.6, 1.4)
    storm = rnd.randrange(n)
    recs = []
    angle = mean
    for k in range(n):
        hours = k * STEP_HOURS
        bump = 1.0 + 0.8 * max(0.0, 1.0 - abs(k - storm) / 8.0)
        if storm_top:
            bump = 1.0 + (storm_top / h0 - 1.0) * max(0.0, 1.0 - abs(k - storm) / 8.0)
        h = h0 * bump * rnd.uniform(0.9, 1.1)
        t = 4.0 + 2.2 * min(h, 2.5) + rnd.uniform(-0.3, 0.3)
        angle = max(-limit, min(limit, 0.8 * angle + 0.2 * mean + rnd.uniform(-6.0, 6.0)))
        a = 0.0 if normal else angle
        if calm and rnd.random() < 0.15:
            if rnd.random() < 0.5:
                h = 0.0
            else:
                a = rnd.choice((-1, 1)) * rnd.uniform(95.0, 170.0)
        recs.append((date_of(hours // 24), "%02d00" % (hours % 24), "%.2f" % h, "%.1f" % t,
                     "%.1f" % a))
    return recs


class Occupancy:
    """Walls taken by structures, with a gap of free walls between them."""

    def __init__(self, nx):
        self.nx = nx
        self.taken = [False] * (nx + 3)

    def free(self, a, b, gap):
        """Walls a..b and `gap` walls either side are free, two walls at
        least between them and each grid end."""
        lo, hi = max(1, a - gap), min(self.nx + 1, b + gap)
        return a >= 4 and b <= self.nx - 2 and not any(self.taken[lo:hi + 1])

    def take(self, a, b):
        for w in range(a, b + 1):
            self.taken[w] = True

    def place(self, rnd, length, gap, tries=30):
        """First wall of a free run of `length` walls, or None."""
        for _ in range(tries):
            a = rnd.randint(4, self.nx - 1 - length)
            if self.free(a, a + length - 1, gap):
                self.take(a, a + length - 1)
                return a
        return None


def shore_at_wall(layout, w):
    s = layout.shore
    if w <= 1:
        return s[0]
    if w > layout.nx:
        return s[-1]
    return 0.5 * (s[w - 2] + s[w - 1])


def f2(v):
    return "%.2f" % v


def groin(layout, rnd, w, diffracting, length=None, tip=None):
    y = tip if tip is not None else shore_at_wall(layout, w) + (length or rnd.uniform(15.0, 70.0))
    perm = rnd.choice((0.0, 0.0, 0.1, 0.3))
    if diffracting:
        depth = rnd.uniform(1.5, 3.5)
        return ("dgroin", [("IXDG", w, "wall"), ("YDG", f2(y), ""), ("DDG", f2(depth), ""),
                           ("PDG", "%.1f" % perm, "")])
    return ("groin", [("IXNDG", w, "wall"), ("YNDG", f2(y), ""), ("PNDG", "%.1f" % perm, "")])


def breakwater(layout, rnd, a, b, y1=None, y2=None, near=False):
    """A breakwater over walls a..b: off the beach far enough that no
    tombolo forms in the run, or close (`near`) so that one may."""
    base = max(shore_at_wall(layout, a), shore_at_wall(layout, b))
    off = rnd.uniform(30.0, 100.0) if near else rnd.uniform(120.0, 200.0)
    y1 = base + off if y1 is None else y1
    y2 = y1 + rnd.choice((0.0, 0.0, rnd.uniform(-5.0, 5.0))) if y2 is None else y2
    d1, d2 = rnd.uniform(2.0, 4.5), rnd.uniform(2.0, 4.5)
    kt = rnd.choice((0.1, 0.2, 0.3, 0.5))
    return ("breakwater", [("DBI1", a, "wall"), ("DBY1", f2(y1), ""), ("DBDEP1", f2(d1), ""),
                           ("DBI2", b, "wall"), ("DBY2", f2(y2), ""), ("DBDEP2", f2(d2), ""),
                           ("TRANDB", "%.1f" % kt, "")])


def draw_layout(seed, index, families):
    rnd = random.Random(seed * 1000003 + index)
    L = Layout()
    L.nx = rnd.choice((40, 50, 60, 80))
    L.dx = rnd.choice((20.0, 25.0, 40.0, 50.0))
    L.days = rnd.randint(14, 28)
    y0 = rnd.uniform(150.0, 250.0)
    bumps = [(rnd.uniform(0, L.nx), rnd.uniform(2.0, 10.0), rnd.uniform(-8.0, 8.0)) for _ in range(3)]
    L.shore = [y0 + sum(a * pow(2.718281828, -((j - c) / w) ** 2) for c, w, a in bumps)
               for j in range(1, L.nx + 1)]
    L.shore = [float(f2(v)) for v in L.shore]
    normal = "normal" in families and rnd.random() < 0.15
    if normal:
        L.families.add("normal")
    calm = "calm" in families and rnd.random() < 0.3
    storm_top = rnd.uniform(3.0, 4.5) if "storm" in families and rnd.random() < 0.3 else 0.0
    steep = "steep" in families and rnd.random() < 0.3
    for name, on in (("calm", calm), ("storm", storm_top), ("steep", steep)):
        if on:
            L.families.add(name)
    L.waves = draw_waves(rnd, L, normal, calm, storm_top, steep)
    if "stations" in families and rnd.random() < 0.3:
        L.families.add("stations")
        cells = rnd.sample([c for c in range(1, L.nx + 1) if c != (L.nx + 1) // 2], rnd.randint(1, 2))
        for c in cells:
            L.stations.append((c, draw_waves(rnd, L, normal, calm, storm_top, steep)))

    mid = (L.nx + 1) // 2
    L.settings = [
        ("NX", L.nx), ("DX", "%g" % L.dx),
        ("SIMDATS", "20010101"), ("SIMDATE", date_of(L.days)),
        ("DT", STEP_HOURS), ("DTSAVE", 24 * L.days), ("DTADAPT", 1),
        ("NUMWAVES", 1), ("WAVEID", "%d 10.0 %d waves.dat" % (mid, len(L.waves))),
        ("HAMP", 1), ("THETAAMP", 1),
        ("D50", rnd.choice(("0.2", "0.25", "0.35"))),
        ("DCLOS", rnd.choice(("6", "7", "8"))), ("BERMHT", rnd.choice(("1.5", "2"))),
        ("K1", rnd.choice(("0.4", "0.5", "0.6"))), ("K2", rnd.choice(("0", "0.25", "0.4"))),
    ]
    if L.stations:
        L.settings[7] = ("NUMWAVES", 1 + len(L.stations))
    if "k1seg" in families and rnd.random() < 0.3:
        L.families.add("k1seg")
        L.settings[-2] = ("K1", "%s %s" % (rnd.choice(("0.3", "0.4", "0.5")), rnd.choice(("0.6", "0.7", "0.8"))))
        L.settings.append(("IK1END", rnd.randint(5, L.nx - 4)))
        k2 = [n for n, (k, _) in enumerate(L.settings) if k == "K2"][0]
        if L.settings[k2][1] != "0" and rnd.random() < 0.5:
            # The gradient term in segments of its own.
            L.settings[k2] = ("K2", "%s %s" % (L.settings[k2][1], rnd.choice(("0", "0.2", "0.5"))))
            L.settings.append(("IK2END", rnd.randint(3, L.nx - 3)))
    if calm and rnd.random() < 0.3:
        # Turns the waves of some walls beyond 90 degrees: they head out to
        # sea while the others still reach the coast.
        L.settings.append(("THETADEL", "%.1f" % (rnd.choice((-1, 1)) * rnd.uniform(3.0, 12.0))))
    occ = Occupancy(L.nx)
    items = L.items

    def want(name, p):
        return name in families and rnd.random() < p

    # Boundary groins make a closed coast on one or both ends.
    if want("boundary", 0.3):
        L.families.add("boundary")
        for side in rnd.sample(("L", "R"), rnd.randint(1, 2)):
            w = 1 if side == "L" else L.nx + 1
            items.append(("bgroin", [("IXNDG", w, "wall"),
                                     ("YNDG", f2(shore_at_wall(L, w) + 1000.0), ""),
                                     ("PNDG", "0", "")]))
            items.append(("bc", [(side + "BCTYPE", 1, "lr"), (side + "GROINY", "1000", "lr")]))

    # A moving end, a gated end with a short groin, a diffracting groin on a
    # boundary wall.
    ends = [e for e in ("L", "R") if not any(k == e + "BCTYPE" for it in items for k, _, _ in it[1])]
    if ends and want("moving", 0.2):
        L.families.add("moving")
        side = rnd.choice(ends)
        ends.remove(side)
        # An advance (or retreat) over the whole run, per day or per step.
        per = rnd.randint(1, 3)
        size = {1: 30.0, 2: 2.0, 3: 0.3}[per]
        items.append(("bc", [(side + "BCTYPE", 3, "lr"), (side + "MOVY", f2(rnd.uniform(-size, size)), "lr"),
                             (side + "MOVPER", per, "lr")]))
    if ends and want("gated", 0.2):
        L.families.add("gated")
        side = rnd.choice(ends)
        ends.remove(side)
        w = 1 if side == "L" else L.nx + 1
        length = rnd.uniform(20.0, 80.0)
        items.append(("bgroin", [("IXNDG", w, "wall"), ("YNDG", f2(shore_at_wall(L, w) + length), ""),
                                 ("PNDG", rnd.choice(("0", "0.2")), "")]))
        items.append(("bc", [(side + "BCTYPE", 1, "lr"), (side + "GROINY", f2(length), "lr")]))
    if ends and want("dboundary", 0.2):
        L.families.add("dboundary")
        side = rnd.choice(ends)
        ends.remove(side)
        w = 1 if side == "L" else L.nx + 1
        length = rnd.uniform(30.0, 80.0)
        items.append(groin(L, rnd, w, True, length=length))
        items.append(("bc", [(side + "BCTYPE", 1, "lr"), (side + "GROINY", f2(length), "lr")]))

    # A groin on the third wall from a grid end: the wall between it and the
    # end wall has blocked walls on both sides.
    if want("endgroin", 0.5):
        w = rnd.choice((3, L.nx - 1))
        occ.take(w, w)
        L.families.add("endgroin")
        items.append(groin(L, rnd, w, rnd.random() < 0.5))

    # Inlets first: they need room for their bypass ranges.
    n_inlets = 0
    if want("inlet", 0.5):
        n_inlets = 2 if want("twoinlets", 0.3) else 1
    for _ in range(n_inlets):
        width = rnd.randint(1, 3)
        a = occ.place(rnd, width + 13, 1)
        if a is not None:
            L.families.add("inlet" if "inlet" not in L.families else "twoinlets")
            s, e = a + 6, a + 6 + width - 1
            n1 = rnd.randint(2, 4)
            keys = [("IINLS", s, "cell"), ("IINLE", e, "cell"),
                    ("IBYPL1", s - 1 - n1, "cell"), ("IBYPL2", s - 2, "cell"),
                    ("IBYPR1", e + 2, "cell"), ("IBYPR2", e + 1 + n1, "cell")]
            eq = {"E": rnd.uniform(5e3, 2e4), "F": rnd.uniform(5e3, 2e4), "B": rnd.uniform(2e3, 8e3),
                  "A": rnd.uniform(1e3, 4e3)}
            fill = rnd.choice((0.3, 0.8, 1.0))
            keys += [("VVSE", "%.0f" % (eq["E"] * fill), ""), ("VVSF", "%.0f" % (eq["F"] * fill), ""),
                     ("VVSBL", "%.0f" % (eq["B"] * fill), "lr"), ("VVSBR", "%.0f" % (eq["B"] * fill), "lr"),
                     ("VVSAL", "%.0f" % (eq["A"] * fill), "lr"), ("VVSAR", "%.0f" % (eq["A"] * fill), "lr"),
                     ("VVSEQ", "%.0f" % eq["E"], ""), ("VVSFQ", "%.0f" % eq["F"], ""),
                     ("VVSBQL", "%.0f" % eq["B"], "lr"), ("VVSBQR", "%.0f" % eq["B"], "lr"),
                     ("VVSAQL", "%.0f" % eq["A"], "lr"), ("VVSAQR", "%.0f" % eq["A"], "lr"),
                     ("YINLL", "0", "lr"), ("YINLR", "0", "lr"),
                     ("JBCL", "0.5", "lr"), ("JBCR", "0.5", "lr")]
            if want("dredge", 0.6):
                L.families.add("dredge")
                unit = rnd.randint(1, 6)
                start = rnd.randint(0, L.days - 3)
                days = rnd.randint(1, 3)
                keys += [("IMOR", unit, "unit"), ("IDREDS", date_of(start), ""),
                         ("IDREDE", date_of(start + days), ""), ("DRDAY", days, ""),
                         ("DREDV", "%.0f" % rnd.uniform(200.0, 2000.0), "")]
            items.append(("inlet", keys))
            # Jetties: groins on one or both mouth walls.
            for w in rnd.choice(([s], [e + 1], [s, e + 1], [])):
                items.append(groin(L, rnd, w, False, length=rnd.uniform(20.0, 60.0)))

    # Breakwaters, alone, sharing a wall, with diffracting groins on tips.
    for _ in range(rnd.randint(0, 2) if "breakwater" in families else 0):
        shared = want("shared", 0.4)
        n1 = rnd.randint(4, 9)
        n2 = rnd.randint(4, 9) if shared else 0
        a = occ.place(rnd, n1 + n2 + 1, 4)
        if a is None:
            continue
        L.families.add("breakwater")
        near = want("tombolo", 0.5)
        if near:
            L.families.add("tombolo")
        b = a + n1
        bw = breakwater(L, rnd, a, b, near=near)
        items.append(bw)
        lines = [bw]
        if shared:
            L.families.add("shared")
            y = float(bw[1][4][1])
            bw2 = breakwater(L, rnd, b, b + n2, y1=y)
            items.append(bw2)
            lines.append(bw2)
        tips = [(a, float(bw[1][1][1]))] + [(int(x[1][3][1]), float(x[1][4][1])) for x in lines]
        if want("bothtips", 0.25):
            L.families.add("bothtips")
            for w, y in (tips[0], tips[-1]):
                items.append(groin(L, rnd, w, True, tip=y))
        elif want("tipgroin", 0.4):
            L.families.add("tipgroin")
            w, y = rnd.choice(tips)
            if want("shorttip", 0.4):
                L.families.add("shorttip")
                y = max(shore_at_wall(L, w) + 5.0, y - rnd.uniform(5.0, 40.0))
            items.append(groin(L, rnd, w, True, tip=y))
        if want("fulltrans", 0.2):
            L.families.add("fulltrans")
            for x in lines:
                x[1][6] = ("TRANDB", "1.0", "")
        if want("leesource", 0.4):
            L.families.add("leesource")
            c = rnd.randint(a, b - 1)
            items.append(fill_or_bypass(L, rnd, c, min(b - 1, c + rnd.randint(0, 2))))

    # Two breakwaters one or two cells apart, not sharing a wall.
    if want("closebw", 0.2):
        n1, gap, n2 = rnd.randint(3, 7), rnd.randint(1, 2), rnd.randint(3, 7)
        a = occ.place(rnd, n1 + gap + n2 + 1, 4)
        if a is not None:
            L.families.add("closebw")
            near = want("tombolo", 0.3)
            items.append(breakwater(L, rnd, a, a + n1, near=near))
            items.append(breakwater(L, rnd, a + n1 + gap, a + n1 + gap + n2, near=near))

    # Two diffracting groins 1 to 3 walls apart.
    if want("closegroins", 0.25):
        gap = rnd.choice((1, 2, 2, 3, 3))
        a = occ.place(rnd, gap + 1, 3)
        if a is not None:
            L.families.add("closegroins")
            items.append(groin(L, rnd, a, True))
            items.append(groin(L, rnd, a + gap, True))

    # Breakwaters whose transmission is computed: every breakwater then
    # computes it, from a water-level series.
    bws = [it for it in items if it[0] == "breakwater"]
    if bws and want("computedkt", 0.25):
        L.families.add("computedkt")
        method = rnd.choice((2, 3))
        for it in bws:
            h = rnd.uniform(1.5, 4.5)
            it[1].extend([("KTMETDB", method, ""), ("HDB", f2(h), ""), ("BDB", f2(rnd.uniform(2.0, 8.0)), ""),
                          ("SSDB", "0.5", ""), ("SHSDB", "0.5", ""), ("D50DB", f2(rnd.uniform(0.3, 1.5)), "")])
        levels = [rnd.uniform(-0.5, 1.0) for _ in range((L.days + 2) * 4)]
        L.wl = "".join("%s %02d00 %.2f\n" % (date_of(k // 4), 6 * (k % 4), v) for k, v in enumerate(levels))

    # Seawalls on the shoreline itself and beside a grid end.
    for name in ("seawallline", "endseawall"):
        if not want(name, 0.2):
            continue
        n = rnd.randint(2, 6)
        if name == "endseawall":
            a = 1 if rnd.random() < 0.5 else L.nx - n + 1
        else:
            a = occ.place(rnd, n + 1, 2)
            if a is None:
                continue
        e = a + n - 1
        L.families.add(name)
        back = (lambda: 0.0) if name == "seawallline" else (lambda: rnd.uniform(0.0, 15.0))
        items.append(("seawall", [("ISWBEG", a, "cell"), ("ISWEND", e, "cell"),
                                  ("SWY1", f2(L.shore[a - 1] - back()), ""),
                                  ("SWY2", f2(L.shore[e - 1] - back()), "")]))

    for _ in range(rnd.randint(0, 3)):
        kind = rnd.choice(("groin", "dgroin", "fill", "bypass", "seawall"))
        if kind not in families:
            continue
        if kind in ("groin", "dgroin"):
            w = occ.place(rnd, 1, 3)
            if w is not None:
                L.families.add(kind)
                items.append(groin(L, rnd, w, kind == "dgroin"))
        elif kind in ("fill", "bypass"):
            n = rnd.randint(1, 6)
            a = occ.place(rnd, n + 1, 2)
            if a is not None:
                L.families.add(kind)
                items.append(fill_or_bypass(L, rnd, a, a + n - 1, kind))
        else:
            n = rnd.randint(2, 8)
            a = occ.place(rnd, n + 1, 2)
            if a is not None:
                L.families.add("seawall")
                e = a + n - 1
                y1 = L.shore[a - 1] - rnd.uniform(2.0, 25.0)
                y2 = L.shore[e - 1] - rnd.uniform(2.0, 25.0)
                items.append(("seawall", [("ISWBEG", a, "cell"), ("ISWEND", e, "cell"),
                                          ("SWY1", f2(y1), ""), ("SWY2", f2(y2), "")]))
    return L


def fill_or_bypass(L, rnd, a, b, kind=None):
    kind = kind or rnd.choice(("fill", "bypass"))
    s = rnd.randint(0, L.days - 2)
    e = min(L.days, s + rnd.randint(1, 7))
    if kind == "fill":
        return ("fill", [("BFDATS", date_of(s), ""), ("BFDATE", date_of(e), ""),
                         ("IBFS", a, "cell"), ("IBFE", b, "cell"),
                         ("YADD", f2(rnd.choice((1, 1, -1)) * rnd.uniform(3.0, 25.0)), "")])
    return ("bypass", [("BPDATS", date_of(s), ""), ("BPDATE", date_of(e), ""),
                       ("IBPS", a, "cell"), ("IBPE", b, "cell"),
                       ("QBP", f2(rnd.choice((1, 1, -1)) * rnd.uniform(5.0, 60.0)), "")])


# ---------------------------------------------------------------------------
# The mirror image.

SWAP_LR = {"IBYPL1": "IBYPR2", "IBYPL2": "IBYPR1", "IBYPR1": "IBYPL2", "IBYPR2": "IBYPL1",
           "VVSBL": "VVSBR", "VVSBR": "VVSBL", "VVSAL": "VVSAR", "VVSAR": "VVSAL",
           "VVSBQL": "VVSBQR", "VVSBQR": "VVSBQL", "VVSAQL": "VVSAQR", "VVSAQR": "VVSAQL",
           "YINLL": "YINLR", "YINLR": "YINLL", "JBCL": "JBCR", "JBCR": "JBCL",
           "LBCTYPE": "RBCTYPE", "RBCTYPE": "LBCTYPE", "LGROINY": "RGROINY", "RGROINY": "LGROINY",
           "LMOVY": "RMOVY", "RMOVY": "LMOVY", "LMOVPER": "RMOVPER", "RMOVPER": "LMOVPER"}
# Pairs whose first and last swap: (first, last) -> mirrored as (last, first).
RANGE_PAIRS = (("IINLS", "IINLE"), ("IBFS", "IBFE"), ("IBPS", "IBPE"), ("ISWBEG", "ISWEND"),
               ("SWY1", "SWY2"))
DREDGE_UNIT = {1: 6, 2: 5, 3: 3, 4: 4, 5: 2, 6: 1}


def mirrored_item(nx, kind, keys):
    d = {k: (v, role) for k, v, role in keys}
    out = []
    for k, v, role in keys:
        if role == "cell":
            v = nx + 1 - int(v)
        elif role == "wall":
            v = nx + 2 - int(v)
        elif role == "unit":
            v = DREDGE_UNIT[int(v)]
        out.append([SWAP_LR.get(k, k), v, role])
    # Ranges keep their first cell before their last (a seawall its
    # positions with them).
    names = [k for k, _, _ in out]
    for a, b in RANGE_PAIRS:
        if a in names and b in names:
            ia, ib = names.index(a), names.index(b)
            out[ia][1], out[ib][1] = out[ib][1], out[ia][1]
    if kind == "breakwater":
        # The end tip becomes the first: DBI1, DBY1, DBDEP1 <- the mirrored DBI2 ...
        v = {k: val for k, val, _ in out}
        extra = [e for e in out if e[0] not in ("DBI1", "DBY1", "DBDEP1", "DBI2", "DBY2", "DBDEP2", "TRANDB")]
        out = [["DBI1", v["DBI2"], "wall"], ["DBY1", v["DBY2"], ""], ["DBDEP1", v["DBDEP2"], ""],
               ["DBI2", v["DBI1"], "wall"], ["DBY2", v["DBY1"], ""], ["DBDEP2", v["DBDEP1"], ""],
               ["TRANDB", v["TRANDB"], ""]] + extra
    if kind == "inlet":
        # The keys of a side follow its new name: left keys before right keys.
        order = [k for k, _, _ in keys]
        out.sort(key=lambda e: order.index(e[0]) if e[0] in order else len(order))
    return (kind, [tuple(e) for e in out])


def position(kind, keys):
    """Where an item stands along the grid, for writing items in order."""
    for k, v, role in keys:
        if role in ("cell", "wall"):
            return int(v)
    return 0


def mirror(L):
    M = Layout()
    M.nx, M.dx, M.days = L.nx, L.dx, L.days
    M.shore = list(reversed(L.shore))
    M.settings = mirrored_settings(L.nx, L.settings)
    M.items = [mirrored_item(L.nx, kind, keys) for kind, keys in L.items]
    M.families = L.families
    M.stations = [(L.nx + 1 - c, mirrored_waves(r)) for c, r in L.stations]
    M.waves = mirrored_waves(L.waves)
    M.wl = L.wl
    return M


def mirrored_settings(nx, settings):
    """The coast's settings of the mirror image: segments of wall parameters
    (K1, K2) in the other order, the segment before each mirrored end ending
    at NX+1-e (a segment ending at e holds walls up to e); angle terms
    negated; the station's cell mirrored."""
    out = []
    d = dict(settings)
    for k, v in settings:
        if k in ("K1", "K2") and ("I%sEND" % k) in d:
            v = " ".join(reversed(str(v).split()))
        elif k in ("IK1END", "IK2END"):
            v = nx + 1 - int(v)
        elif k == "THETADEL":
            v = v[1:] if v.startswith("-") else "-" + v
        elif k == "WAVEID":
            # The station's cell mirrored (it matters beside other stations).
            cell, rest = str(v).split(None, 1)
            v = "%d %s" % (nx + 1 - int(cell), rest)
        out.append((k, v))
    return out


def mirrored_waves(recs):
    return [(d, t, h, p, a if a in ("0.0",) else (a[1:] if a.startswith("-") else "-" + a))
            for d, t, h, p, a in recs]


# ---------------------------------------------------------------------------
# Files and runs.


def values_file(title, values):
    lines = [title, "metres seaward of the x axis", "mirror_layouts.py", ""]
    for i in range(0, len(values), 10):
        lines.append("".join("%10.2f" % v for v in values[i:i + 10]))
    return "\n".join(lines) + "\n"


def config_text(L):
    lines = ["SHOALIX:", "TITLE: mirror layout", "GENUNITS: (m)", "WAVUNITS: (m)",
             "INIFILE: shore.dat", "PRFILE: run.prt"]
    for k, v in L.settings:
        lines.append("%s: %s" % (k, v))
        if k == "WAVEID":
            # The stations in ascending cells.
            ids = [(int(str(v).split()[0]), str(v))] + [
                (cell, "%d 10.0 %d waves%d.dat" % (cell, len(recs), j + 2))
                for j, (cell, recs) in enumerate(L.stations)]
            lines[-1:] = ["WAVEID: %s" % s for _, s in sorted(ids)]
    if L.wl:
        lines.append("WLFILE: 6 wl.dat")
    # Breakwaters in order along the grid, each with its own transmission;
    # the other items in order too (the reader sorts groins itself).
    for kind, keys in sorted(L.items, key=lambda it: (it[0] != "bc", position(*it))):
        if kind == "bc":
            lines += ["%s: %s" % (k, v) for k, v, _ in keys]
    for kind, keys in sorted((it for it in L.items if it[0] != "bc"), key=lambda it: position(*it)):
        lines += ["%s: %s" % (k, v) for k, v, _ in keys]
    lines += ["ITORVV1: 1", "ITORVV2: %d" % L.nx, "ITORVQ1: 1", "ITORVQ2: %d" % (L.nx + 1)]
    return "\n".join(lines) + "\n"


def write_case(folder, L):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, CONFIG), "w") as f:
        f.write(config_text(L))
    with open(os.path.join(folder, "shore.dat"), "w") as f:
        f.write(values_file("mirror layout shoreline", L.shore))
    with open(os.path.join(folder, "waves.dat"), "w") as f:
        f.write("".join("%s %s %s %s %s\n" % r for r in L.waves))
    for j, (_, recs) in enumerate(L.stations):
        with open(os.path.join(folder, "waves%d.dat" % (j + 2)), "w") as f:
            f.write("".join("%s %s %s %s %s\n" % r for r in recs))
    if L.wl:
        with open(os.path.join(folder, "wl.dat"), "w") as f:
            f.write(L.wl)


NUM = r"([-+0-9.eE]+)"


def budget_terms(prt, nx):
    """Volume change, placements, drift in and inlet retention of the whole
    grid from the budget block; None without it."""
    i = prt.find("TORV OUTPUT")
    if i < 0:
        return None
    block = prt[i:]
    def total(label):
        return sum(float(v) for v in re.findall(re.escape(label) + r"[^:]*:\s*" + NUM, block))
    dv = re.search(r"VOLUME CHANGE \(\w+\):\s*" + NUM, block)
    if not dv:
        return None
    # Removals are printed negative.
    placed = (total("BEACH FILL VOLUME PLACEMENT") + total("BEACH EXCAVATION VOLUME REMOVAL")
              + total("BYPASS SOURCE VOLUME PLACEMENT") + total("BYPASS SINK VOLUME REMOVAL"))
    walls = {}
    for m in re.finditer(r"TRANSPORT AT GRID CELL-WALL:\s*(\d+)\s*\n\s*VOLUME TO RIGHT \(\w+\):\s*"
                         + NUM + r"\s*\n\s*VOLUME TO LEFT\s*\(\w+\):\s*" + NUM, block):
        walls[int(m.group(1))] = float(m.group(2)) + float(m.group(3))
    if 1 not in walls or nx + 1 not in walls:
        return None
    kept = total("VOLUME TRANSPORTED INTO INLET") - total("VOLUME TRANSPORTED FROM INLET")
    return {"change": float(dv.group(1)), "placed": placed, "drift": walls[1] - walls[nx + 1],
            "kept": kept, "scale": abs(placed) + abs(walls[1]) + abs(walls[nx + 1]) + abs(kept)
            + abs(float(dv.group(1)))}


def final_shoreline(folder):
    with open(os.path.join(folder, "run.slo")) as f:
        rows = [l.split() for l in f if l.strip()]
    return [float(v) for v in rows[-1][1:]]


def run_one(binary, folder, timeout):
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:exitcode=99",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=99")
    with open(os.path.join(folder, "console.txt"), "wb") as out:
        proc = subprocess.Popen([binary, CONFIG], cwd=folder, stdout=out, stderr=subprocess.STDOUT,
                                env=env, stdin=subprocess.DEVNULL)
        try:
            rc = proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            rc = "hang"
    with open(os.path.join(folder, "console.txt"), errors="replace") as f:
        console = f.read()
    prt_path = os.path.join(folder, "run.prt")
    prt = open(prt_path, errors="replace").read() if os.path.exists(prt_path) else ""
    began = "Time Simulation begins" in console or "Time Simulation begins" in prt
    error = next((l.strip() for l in console.splitlines() if l.startswith("ERROR:")), "")
    return rc, began, error, prt


def judge(binary, seed, index, families, root, timeout, mirror_tol, balance_rel):
    """(verdict, detail, asymmetry, worst imbalance, families)."""
    L = draw_layout(seed, index, families)
    M = mirror(L)
    folder = os.path.join(root, "layout%d" % index)
    res = []
    for name, lay in (("drawn", L), ("mirror", M)):
        sub = os.path.join(folder, name)
        write_case(sub, lay)
        res.append(run_one(binary, sub, timeout))
    fams = ",".join(sorted(L.families)) or "coast"
    return verdict_of(res, L.nx, folder, fams, mirror_tol, balance_rel)


def judge_row(binary, row, root, timeout, mirror_tol, balance_rel):
    """The verdict of a fixed layout of tests/cases/mirror_rows/: drawn/ and
    mirror/, or a single case judged by its exit and its sand alone."""
    src = os.path.join(ROWS_DIR, row)
    folder = os.path.join(root, row)
    images = ("drawn", "mirror") if os.path.isdir(os.path.join(src, "drawn")) else ("",)
    res = []
    for name in images:
        sub = os.path.join(folder, name)
        shutil.copytree(os.path.join(src, name), sub)
        res.append(run_one(binary, sub, timeout))
    if row in STOPPING_ROWS:
        # A layout that must stop in the time loop with its ERROR line.
        wanted = STOPPING_ROWS[row]
        wrong = [r[2] or "exit %s" % r[0] for r in res
                 if not (r[0] == 1 and r[1] and r[2].startswith(wanted))]
        if wrong:
            return "stopped", "not the stop '%s': %s" % (wanted, " / ".join(wrong)), 0.0, 0.0, \
                "row " + row, folder
        return "ok", "", 0.0, 0.0, "row " + row, folder
    with open(os.path.join(folder, images[0], CONFIG)) as f:
        nx = int(re.findall(r"^NX:\s*(\d+)", f.read(), re.M)[-1])
    return verdict_of(res, nx, folder, "row " + row, mirror_tol, balance_rel)


def verdict_of(res, nx, folder, fams, mirror_tol, balance_rel):
    """(verdict, detail, asymmetry, worst imbalance, families, folder) of the
    runs of one layout (one or two images)."""
    rejected = [rc == 1 and not began for rc, began, _, _ in res]
    if all(rejected):
        return "skipped", res[0][2], 0.0, 0.0, fams, folder
    if any(rejected):
        return "one-sided", " / ".join(r[2] or "accepted" for r in res), 0.0, 0.0, fams, folder
    for rc, began, error, _ in res:
        if rc != 0:
            return "stopped", "exit %s %s" % (rc, error), 0.0, 0.0, fams, folder
    worst = 0.0
    for name, (_, _, _, prt) in zip(("drawn", "mirror"), res):
        b = budget_terms(prt, nx)
        if b is None:
            return "no budget", name, 0.0, 0.0, fams, folder
        gap = b["change"] - (b["placed"] + b["drift"] - b["kept"])
        if abs(gap) > abs(worst):
            worst = gap
    asym = 0.0
    if len(res) == 2:
        y1 = final_shoreline(os.path.join(folder, "drawn"))
        y2 = final_shoreline(os.path.join(folder, "mirror"))
        asym = max(abs(a - b) for a, b in zip(y1, reversed(y2)))
    scale = max(budget_terms(r[3], nx)["scale"] for r in res)
    if abs(worst) > 1.0 + balance_rel * scale:
        return "imbalance", "%.3f m3 of %.0f" % (worst, scale), asym, worst, fams, folder
    if asym > mirror_tol:
        return "asymmetry", "%.3f m" % asym, asym, worst, fams, folder
    return "ok", "", asym, worst, fams, folder


def work(args):
    binary, seed, index, families, root, timeout, mirror_tol, balance_rel, keep = args
    if isinstance(index, str):
        verdict, detail, asym, gap, fams, folder = judge_row(binary, index, root, timeout,
                                                             mirror_tol, balance_rel)
    else:
        verdict, detail, asym, gap, fams, folder = judge(binary, seed, index, families, root,
                                                         timeout, mirror_tol, balance_rel)
    if verdict in FAULTS and keep:
        dest = os.path.join(keep, "layout%s" % index)
        shutil.rmtree(dest, ignore_errors=True)
        shutil.copytree(folder, dest)
    shutil.rmtree(folder, ignore_errors=True)
    return index, verdict, detail, asym, gap, fams


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0],
                                epilog="families: " + ", ".join(TESTED + PENDING))
    p.add_argument("--binary", required=True, help="the shoalix program")
    p.add_argument("--layouts", type=int, default=100)
    p.add_argument("--first", type=int, default=0, help="number of the first layout")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--families", default="tested",
                   help="comma-separated families, 'tested' (the default) or 'all'")
    p.add_argument("--workers", type=int, default=2)
    p.add_argument("--timeout", type=float, default=60.0, help="seconds per run")
    p.add_argument("--mirror-tol", type=float, default=0.05,
                   help="largest difference of a final shoreline from its mirror, m")
    p.add_argument("--balance-rel", type=float, default=1e-4,
                   help="sand balance tolerance relative to the volumes involved (plus 1 m3)")
    p.add_argument("--keep", default="", help="folder that receives the faulty layouts")
    p.add_argument("--progress", type=int, default=0, help="print counts every N layouts")
    p.add_argument("--list", action="store_true", help="list every layout's verdict")
    p.add_argument("--rows", default="tested",
                   help="fixed layouts to run too: 'tested' (the default), 'all', 'none' or names")
    a = p.parse_args()

    binary = os.path.abspath(a.binary)
    if not os.access(binary, os.X_OK):
        sys.exit("no program at " + binary)
    fams = set()
    for f in a.families.split(","):
        f = f.strip()
        if f == "tested":
            fams |= set(TESTED)
        elif f == "all":
            fams |= set(TESTED + PENDING)
        elif f in TESTED + PENDING:
            fams.add(f)
        elif f:
            sys.exit("unknown family " + f)
    keep = os.path.abspath(a.keep) if a.keep else ""
    if keep:
        os.makedirs(keep, exist_ok=True)

    counts = {}
    worst = {}   # verdict -> (value, index, detail, families)
    max_asym = (0.0, -1)
    max_gap = (0.0, -1)
    start = time.time()
    with tempfile.TemporaryDirectory(prefix="shoalix_mirror_") as root:
        rows = {"tested": list(ROWS), "all": list(ROWS) + list(PENDING_ROWS), "none": []}.get(
            a.rows, [r for r in a.rows.split(",") if r])
        for r in rows:
            if r not in ROWS and r not in PENDING_ROWS:
                sys.exit("unknown row " + r)
        jobs = [(binary, a.seed, i, fams, root, a.timeout, a.mirror_tol, a.balance_rel, keep)
                for i in list(range(a.first, a.first + a.layouts)) + rows]
        with multiprocessing.Pool(a.workers) as pool:
            for n, (i, verdict, detail, asym, gap, fam) in enumerate(
                    pool.imap_unordered(work, jobs), 1):
                counts[verdict] = counts.get(verdict, 0) + 1
                if verdict != "skipped":
                    if asym > max_asym[0]:
                        max_asym = (asym, i)
                    if abs(gap) > abs(max_gap[0]):
                        max_gap = (gap, i)
                if verdict in FAULTS:
                    size = asym if verdict == "asymmetry" else abs(gap)
                    if verdict not in worst or size > worst[verdict][0]:
                        worst[verdict] = (size, i, detail, fam)
                if a.list or verdict in FAULTS:
                    print("layout %s: %s %s [%s]" % (i, verdict, detail, fam), flush=True)
                if a.progress and n % a.progress == 0:
                    print("%d layouts, %.0f s: %s" % (n, time.time() - start, counts), flush=True)

    print("layouts %d (seed %d, first %d, families %s) in %.0f s" %
          (a.layouts, a.seed, a.first, ",".join(sorted(fams)), time.time() - start))
    for v in ("ok", "skipped") + FAULTS:
        if v in counts:
            print("  %-10s %d" % (v, counts[v]))
    print("largest asymmetry %.4f m (layout %s), largest imbalance %.3f m3 (layout %s)" %
          (max_asym[0], max_asym[1], max_gap[0], max_gap[1]))
    for v, (size, i, detail, fam) in sorted(worst.items()):
        print("worst %s: layout %s, %s [%s]" % (v, i, detail, fam))
    faults = sum(counts.get(v, 0) for v in FAULTS)
    if faults:
        print("FAILED: %d faulty layouts (replay one: --first N --layouts 1 --keep DIR)" % faults)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
