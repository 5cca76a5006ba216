"""The figures of a run (shoalix.plot): anniversaries, structures drawn
where the run's dataset puts them, a whole run in feet by every road to
the figures (a run in memory, a console run's files, the command line and
the plot tool)."""
import datetime as dt
import math
import os
import subprocess
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import pytest  # noqa: E402
import xarray as xr  # noqa: E402

import shoalix  # noqa: E402
from shoalix import plot  # noqa: E402
from conftest import ROOT  # noqa: E402

FIGURES = ["breaking.png", "shoreline.png", "timestack.png", "transport.png", "volume.png",
           "waves.png"]


def day(text):
    return plot._day_number(int(text[:4]), int(text[4:6]), int(text[6:]))


def days_of(dates):
    return [plot._day_number(d.year, d.month, d.day) for d in dates]


def picks(dates, start, end):
    return [(k, plot.iso(math.floor(days_of(dates)[i])))
            for k, _, i in plot.yearly_records(days_of(dates), int(start), day(end))]


def test_the_record_nearest_to_each_anniversary():
    every30 = [dt.date(2020, 1, 1) + dt.timedelta(days=30 * n) for n in range(62)]
    cases = [
        # records every 30 days from the start, the last one on the end date:
        # each anniversary takes its nearest record, whichever side it
        # lies; the fifth is the last record, drawn as the final curve
        (every30[:61] + [dt.date(2025, 1, 1)], "20200101", "20250101",
         [(1, "2020-12-26"), (2, "2021-12-21"), (3, "2023-01-15"), (4, "2024-01-10")]),
        # the same records dated one day later
        ([d + dt.timedelta(days=1) for d in every30[:61]] + [dt.date(2025, 1, 2)],
         "20200101", "20250101",
         [(1, "2020-12-27"), (2, "2021-12-22"), (3, "2023-01-16"), (4, "2024-01-11")]),
        # two records on the anniversary (the initial one and the step's):
        # the later one; a record a day off the other way loses
        ([dt.date(2020, 1, 1), dt.date(2020, 1, 1), dt.date(2020, 12, 31), dt.date(2021, 1, 1),
          dt.date(2021, 1, 1), dt.date(2021, 6, 1)], "20200101", "20210601", [(1, "2021-01-01")]),
        # 29 February: the anniversary in a common year is the 28th
        ([dt.date(2020, 2, 29), dt.date(2021, 2, 27), dt.date(2021, 3, 2), dt.date(2021, 3, 10)],
         "20200229", "20210310", [(1, "2021-02-27")]),
        # no record within half a year of the anniversary, or no anniversary
        ([dt.date(2020, 1, 1), dt.date(2020, 2, 1), dt.date(2022, 1, 1)], "20200101", "20220101",
         []),
        ([dt.date(2020, 1, 1), dt.date(2020, 6, 1), dt.date(2020, 12, 31)], "20200101",
         "20201231", []),
    ]
    for dates, start, end, expected in cases:
        assert picks(dates, start, end) == expected, (start, dates[1])


def test_long_runs_keep_at_most_eight_years_ending_with_the_last():
    dates = [dt.date(2000, 1, 1) + dt.timedelta(days=10 * n) for n in range(1 + 30 * 365 // 10)]
    chosen = plot.yearly_records(days_of(dates), 20000101, days_of(dates)[-1])
    assert [k for k, _, _ in chosen] == [1, 5, 9, 13, 17, 21, 25, 29]


def test_transport_years_are_the_anniversary_reports():
    # intermediate reports, anniversaries and the last step
    dates = [dt.date(2020, 4, 1), dt.date(2020, 7, 1), dt.date(2021, 1, 1), dt.date(2021, 1, 2),
             dt.date(2022, 1, 1), dt.date(2022, 7, 1), dt.date(2023, 1, 1), dt.date(2023, 12, 31),
             dt.date(2024, 1, 1)]
    assert plot.year_records(days_of(dates), 20200101) == [(1, 3), (2, 4), (3, 6), (4, 8)]


def summary_dataset():
    """A run's structures as the dataset holds them: 16 cells of 10 m but
    cell 3 of 30 m, from x = 100 (walls 1 to 3 at 100, 110, 120, wall k from
    4 on at 150 + 10 (k - 4)); in feet."""
    widths = np.array([10.0, 10.0, 30.0] + [10.0] * 13)
    x_wall = 100.0 + np.concatenate([[0.0], np.cumsum(widths)])
    seawall = np.full(16, np.nan)
    seawall[0:4] = [140.0, 146.0, 164.0, 170.0]
    seawall[12:16] = 150.0
    ints = lambda *v: np.array(v, dtype=int)
    data = {
        "seawall": ("cell", seawall),
        "groin_wall": ("groin", ints(3, 12)),
        "groin_tip": ("groin", np.array([250.0, 240.5])),
        "groin_diffracting": ("groin", ints(0, 1)),
        "breakwater_x1": ("breakwater", np.array([160.0, 260.0])),
        "breakwater_x2": ("breakwater", np.array([190.0, 280.0])),
        "breakwater_y1": ("breakwater", np.array([330.0, 310.0])),
        "breakwater_y2": ("breakwater", np.array([320.0, 310.0])),
        "fill_first_cell": ("fill", ints(9, 2)), "fill_last_cell": ("fill", ints(11, 2)),
        "fill_start": ("fill", ints(20210301, 120)), "fill_end": ("fill", ints(20210401, 240)),
        "bypass_first_cell": ("bypass", ints(14, 3)), "bypass_last_cell": ("bypass", ints(16, 3)),
        "bypass_start": ("bypass", ints(20210101, 10)),
        "bypass_end": ("bypass", ints(20210701, 500)),
        "bypass_rate": ("bypass", np.array([125.5, -40.0])),
        "inlet_first_cell": ("inlet", ints(7)), "inlet_last_cell": ("inlet", ints(8)),
        "inlet_left_first_cell": ("inlet", ints(5)), "inlet_left_last_cell": ("inlet", ints(6)),
        "inlet_right_first_cell": ("inlet", ints(9)), "inlet_right_last_cell": ("inlet", ints(11)),
    }
    return xr.Dataset(data, coords={"x_wall": ("wall", x_wall)}).assign_attrs(
        length_unit="ft", volume_unit="yd3")


def test_structures_stand_where_the_dataset_puts_them():
    by_kind = {}
    for s in plot.structure_shapes(summary_dataset()):
        by_kind.setdefault(s.kind, []).append(s)
    wall1, wall2 = by_kind["seawall"]
    # cells 1..4 at their centres 105, 115, 135, 155, the line as the run set it up
    np.testing.assert_allclose(wall1.x, [105, 115, 135, 155])
    np.testing.assert_allclose(wall1.y, [140, 146, 164, 170])
    np.testing.assert_allclose(wall2.y, [150] * 4)
    assert wall2.label == "seawall, cells 13-16"
    assert [(s.x[0], s.y[0]) for s in by_kind["groin"]] == [(120, 250)]
    assert [(s.x[0], s.y[0]) for s in by_kind["diffracting groin"]] == [(230, 240.5)]
    assert [(list(s.x), list(s.y)) for s in by_kind["breakwater"]] == \
        [([160, 190], [330, 320]), ([260, 280], [310, 310])]
    assert [(list(s.x), s.label) for s in by_kind["fill"]] == \
        [([200, 230], "fill, 2021-03-01 to 2021-04-01"), ([110, 120], "fill, step 120 to step 240")]
    # cells 14..16 from wall 14 (250) to wall 17 (280); cell 3 alone
    assert [(list(s.x), s.label) for s in by_kind["bypass"]] == \
        [([250, 280], "bypass 125.5 cy/h, 2021-01-01 to 2021-07-01")]
    assert [(list(s.x), s.label) for s in by_kind["bypass removal"]] == \
        [([120, 150], "bypass removal -40 cy/h, step 10 to step 500")]
    # inlet cells 7..8 (walls 7 to 9), release cells 5..6 and 9..11
    assert [(list(s.x), s.label) for s in by_kind["inlet"]] == [([180, 200], "inlet 1")]
    assert [list(s.x) for s in by_kind["inlet release"]] == [[160, 180], [200, 230]]
    assert plot.STRUCTURE_STYLE["groin"]["color"] != \
        plot.STRUCTURE_STYLE["diffracting groin"]["color"]


def test_every_curve_crosses_an_inlet_on_a_straight_line():
    # an inlet over cells 4..6 (centres 35, 45, 55; walls 30 to 60)
    x = np.arange(5.0, 100.0, 10.0)
    inlet = plot.Shape("inlet", "span", np.array([30.0, 60.0]), None, "inlet 1")
    flat = np.array([1, 2, 3, 9, 9, 9, 7, 8, 9, 10], dtype=float)
    np.testing.assert_allclose(plot.across_inlets(flat, x, [inlet]),
                               [1, 2, 3, 4, 5, 6, 7, 8, 9, 10])
    # an inlet at the end of the grid has no beach beyond it: left alone
    edge = plot.Shape("inlet", "span", np.array([0.0, 20.0]), None, "inlet 1")
    np.testing.assert_allclose(plot.across_inlets(flat, x, [edge]), flat)


def test_span_labels_at_one_edge_do_not_cover_each_other():
    fig, ax = plt.subplots(figsize=(6, 4))
    ax.set_xlim(0, 100)
    shapes = [plot.Shape("bypass", "span", np.array([40.0, 50.0]), None,
                         "bypass 10 m3/h, 2021-01-01 to 2021-07-01"),
              plot.Shape("inlet release", "span", np.array([42.0, 52.0]), None, "release 1"),
              plot.Shape("inlet release", "span", np.array([44.0, 54.0]), None, "release 2")]
    plot.draw_structures(ax, shapes, baseline=0.0)
    renderer = fig.canvas.get_renderer()
    boxes = [t.get_window_extent(renderer) for t in ax.texts]
    assert len(boxes) == 3
    for i in range(3):
        for j in range(i):
            assert not boxes[i].overlaps(boxes[j]), (i, j)
    plt.close(fig)


def write_customary_case(folder):
    """A small coast in feet, 2.5 years of six-hourly waves in feet, with a
    fill-like bulge and one intermediate report."""
    nx = 40
    shore = [300.0 + (60.0 if 15 <= i <= 22 else 0.0) for i in range(1, nx + 1)]
    with open(os.path.join(folder, "shore.dat"), "w") as f:
        f.write("shoreline, feet\n\n\n\n")
        for k in range(0, nx, 10):
            f.write(" ".join("%.2f" % v for v in shore[k:k + 10]) + "\n")
    t, end, recs = dt.datetime(2020, 1, 1), dt.datetime(2022, 7, 2), []
    while t <= end:
        season = math.cos(2 * math.pi * t.timetuple().tm_yday / 365.25)
        recs.append("%s %04d %.2f 7.0 %.1f" % (t.strftime("%Y%m%d"), t.hour * 100,
                                                3.0 + 1.5 * season, 10.0 + 5.0 * season))
        t += dt.timedelta(hours=6)
    with open(os.path.join(folder, "waves.dat"), "w") as f:
        f.write("\n".join(recs) + "\n")
    with open(os.path.join(folder, "tiny.cfg"), "w") as f:
        f.write("""SHOALIX:
TITLE: Tiny customary coast
GENUNITS: (ft)
WAVUNITS: (ft)
INIFILE: shore.dat
PRFILE: tiny.prt
NX: %d
DX: 100
X0: 1000
SIMDATS: 20200101
SIMDATE: 20220701
DT: 6
DTSAVE: 720
DTADAPT: 1
NUMWAVES: 1
WAVEID: 20 30.0 %d waves.dat
HAMP: 1
THETAAMP: 1
D50: 0.25
DCLOS: 25
BERMHT: 6
K1: 0.5
K2: 0.25
PRWARN: F
PRDATE: 20210401
""" % (nx, len(recs)))


@pytest.fixture(scope="module")
def customary(tmp_path_factory):
    """The tiny case run by the console program of this build."""
    exe = os.environ.get("SHOALIX_EXE")
    if not exe or not os.access(exe, os.X_OK):
        pytest.skip("SHOALIX_EXE does not name the console program")
    folder = tmp_path_factory.mktemp("tiny")
    write_customary_case(str(folder))
    done = subprocess.run([exe, "tiny.cfg"], cwd=str(folder), capture_output=True, text=True,
                          timeout=300)
    assert done.returncode == 0, done.stdout
    return folder


def labels_of(figures):
    try:
        return {name: " ".join(ax.get_ylabel() + " " + ax.get_xlabel() for ax in fig.axes)
                for name, fig in figures.items()}
    finally:
        for fig in figures.values():
            plt.close(fig)


def test_a_run_in_memory_has_every_figure_in_its_units(customary):
    ds = shoalix.run(customary / "tiny.cfg")
    run = plot.Run(ds)
    assert (run.units, run.volume_unit, run.wave_units) == ("ft", "yd³", "ft")
    assert (run.axis.cell(1), run.axis.wall(41)) == (1050.0, 5000.0)
    curves, how = plot.shoreline_curves(run)
    assert "records nearest each anniversary" in how
    # Records every 30 days: those nearest to the anniversaries.
    assert [c[0] for c in curves] == ["initial 2020-01-01", "year 1: 2020-12-26",
                                      "year 2: 2021-12-21", "final 2022-07-01"]
    # The waves the run took: 912 days of four records, up to 20220630 1800.
    assert ds.sizes["wave_time"] == 3648
    assert str(ds.wave_time.values[-1])[:19] == "2022-06-30T18:00:00"
    notes = []
    labels = labels_of(plot.figures(ds, notes=notes))
    assert sorted(labels) == FIGURES and notes == []
    assert "seaward of the x axis (ft)" in labels["shoreline.png"]
    assert "alongshore distance x (ft)" in labels["shoreline.png"]
    assert "yd³ per year" in labels["transport.png"]
    assert "yd³" in labels["volume.png"]
    assert "height H (ft)" in labels["waves.png"]
    assert "breaking height (ft)" in labels["breaking.png"]


def test_a_console_runs_files_have_the_figures_their_files_hold(customary):
    notes = []
    labels = labels_of(plot.figures(shoalix.open_run(customary / "tiny"), notes=notes))
    assert sorted(labels) == ["shoreline.png", "timestack.png", "transport.png", "volume.png"]
    assert len(notes) == 2 and all("skipped" in n for n in notes)
    assert "seaward of the x axis (ft)" in labels["shoreline.png"]


def test_the_command_and_the_tool_write_every_figure(customary):
    env = dict(os.environ)
    out = customary / "plots"
    done = subprocess.run([sys.executable, "-m", "shoalix", "plot", str(customary / "tiny.cfg"),
                           str(out)], capture_output=True, text=True, timeout=300, env=env)
    assert done.returncode == 0, done.stderr
    assert sorted(os.listdir(out)) == FIGURES
    for name in FIGURES:
        assert os.path.getsize(out / name) > 10000, name
    # The tool, started by an interpreter without the site packages (as
    # one without matplotlib would be), runs itself again under one that
    # has them; given the prefix it plots the console run's files.
    tool_out = customary / "tool"
    done = subprocess.run([sys.executable, "-S", os.path.join(ROOT, "tools", "plot_run.py"),
                           str(customary / "tiny") + ".", str(tool_out)],
                          capture_output=True, text=True, timeout=300, env=env)
    assert done.returncode == 0, done.stderr
    assert sorted(os.listdir(tool_out)) == ["shoreline.png", "timestack.png", "transport.png",
                                            "volume.png"]
    assert "waves.png skipped" in done.stderr
