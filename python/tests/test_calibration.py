"""shoalix.calibrate on small twins in threads of this process: a key fitted
per segment (one per transect) comes back with its segments as the model's
keys, log-scaled ranges, the reason the search stopped, the best run's
dataset, the ranges the data support and the parameter they leave open.
(The twins on a Dask cluster are in test_cluster.py.)"""
import os
import subprocess
import sys
import warnings

import numpy as np
import pandas as pd
import pytest
import xarray as xr

import shoalix
from shoalix.calibration import Range, _Parameter, modelled_at, transect_segment_ends
from shoalix.metrics import objective, score
from shoalix.commands import write_calibrated_config
from conftest import small_case


def transects_at(ds, cells):
    """Lines across the beach of run `ds` at the centres of `cells`."""
    x = ds["x"].values[np.asarray(cells) - 1]
    frame = shoalix.Frame.from_dataset(ds)
    land = frame.to_map(x, np.zeros(len(cells)))
    sea = frame.to_map(x, np.full(len(cells), 400.0))
    return pd.DataFrame({"land_x": land[0], "land_y": land[1], "sea_x": sea[0], "sea_y": sea[1]},
                        index=pd.Index(["T%d" % c for c in cells], name="transect"))


def twin(folder, truth, cells, extra="", noise=0.3):
    """A year of the small beach (30 cells) made with `truth`, seen at the
    cells `cells` on every 20th day with survey noise; the configuration,
    the observations and the transects (lines across the beach at those
    cells' centres)."""
    cfg = small_case(folder, 20200101, 20201231, nx=30, extra=extra)
    ds = shoalix.run(cfg, overrides=truth)
    transects = transects_at(ds, cells)
    seen = shoalix.at_transects(ds, transects).to_pandas().iloc[::20]
    rng = np.random.default_rng(1)
    return cfg, seen + rng.normal(0.0, noise, seen.shape), transects


def test_a_key_fitted_per_transect_segment_comes_back_as_the_model_s_segments(tmp_path):
    # A residual trend seaward on one half of the beach, landward on the
    # other: one value per segment cannot fit both.
    truth = {"TRENDRATE": [2.0, -3.0], "ITRENDRATEEND": [15]}
    cfg, observed, transects = twin(str(tmp_path), truth, [8, 23], extra="TRENDRATE: 0\n")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", shoalix.ShoalixWarning)
        cal = shoalix.calibrate(cfg, observed, transects,
                                {"TRENDRATE": Range(-5.0, 5.0, segments="transects")}, budget=30)
    # Halfway between cells 8 and 23: segments 1-15 and 16 to the end.
    assert cal.best["ITRENDRATEEND"] == [15]
    np.testing.assert_allclose(cal.best["TRENDRATE"], truth["TRENDRATE"], atol=0.25)
    assert list(cal.candidates.columns[:2]) == ["TRENDRATE[1]", "TRENDRATE[2]"]
    assert cal.parameters.loc["TRENDRATE[2]", ["first_cell", "last_cell"]].tolist() == [16, 31]
    assert cal.stop_reason == "the budget of 30 runs is spent" and len(cal.candidates) == 30
    # Beyond the budget: the 4 ends of the two ranges, then 4 steps from the
    # best point toward each.
    assert len(cal.probes) == 4 + 4 * 4 and (cal.probes["round"] == -1).all()
    assert cal.notes == [] and cal.parameters["determined"].all()
    # The best run whole, as a run with the best keys gives it.
    again = shoalix.run(cfg, overrides=cal.best)
    assert {"shoreline", "transport_net", "mean_transport_net"} <= set(cal.dataset.data_vars)
    xr.testing.assert_identical(cal.dataset.assign_attrs(history="", source=""),
                                again.assign_attrs(history="", source=""))
    # The calibrated configuration gives the segments as the model's keys.
    target = tmp_path / "calibrated.cfg"
    write_calibrated_config(cfg, cal.best, target)
    read = shoalix.read_config(target)
    assert read.value("ITRENDRATEEND") == "15"
    np.testing.assert_allclose([float(v) for v in read.value("TRENDRATE").split()],
                               cal.best["TRENDRATE"])


def write_case_tables(folder, observed, transects):
    obs, tr = os.path.join(folder, "observed.csv"), os.path.join(folder, "transects.csv")
    observed.rename_axis("dates").to_csv(obs, date_format="%Y-%m-%d")
    transects.rename(columns={"land_x": "Land_x", "land_y": "Land_y", "sea_x": "Sea_x",
                              "sea_y": "Sea_y"}).rename_axis("ID").to_csv(tr)
    return obs, tr


def test_a_parameter_the_objective_barely_depends_on_is_flagged(tmp_path):
    # A straight beach under one wave: the breaking height hardly varies
    # along the shore, and K2 (which acts through that variation) moves
    # the fit by a millimetre or so over its whole range, against 0.3 m of
    # survey noise.
    truth = {"K1": 0.4, "K2": 0.3}
    cfg, observed, transects = twin(str(tmp_path), truth, [8, 11, 14, 20])
    params = {"K1": Range(0.05, 1.0, log=True), "K2": (0.0, 1.0)}
    cal = shoalix.calibrate(cfg, observed, transects, params, budget=40)
    assert cal.notes == ["K2 is not determined by these observations"]
    k1, k2 = cal.parameters.loc["K1"], cal.parameters.loc["K2"]
    assert k1["determined"] and not k2["determined"]
    assert k1["supported_low"] < cal.best["K1"] < k1["supported_high"]
    assert k1["supported_high"] - k1["supported_low"] < 0.05
    # Along K1's line through the best point the objective has risen by the
    # tolerance, 5 % of the best, at the ends of the stretch it supports.
    for end in ("line_low", "line_high"):
        assert k1["supported_low"] <= k1[end] <= k1["supported_high"]
        edge = shoalix.run(cfg, overrides={"K1": k1[end], "K2": cal.best["K2"]})
        modelled, start = modelled_at(edge, transects, observed.index)
        rise = objective(score(modelled, observed, start), "rmse") / cal.objective - 1.0
        assert 0.04 < rise < 0.06, (end, rise)
    assert (k2["supported_low"], k2["supported_high"]) == (0.0, 1.0)
    assert abs(cal.best["K1"] - truth["K1"]) < 0.03
    # The log scale: the design spreads K1 evenly in its logarithm, so a
    # third of the design lies below 0.05 * 20^(1/3) = 0.136.
    design = cal.candidates[cal.candidates["round"] == 0]["K1"]
    assert abs(np.mean(design < 0.05 * 20 ** (1 / 3)) - 1 / 3) < 0.05
    # The command prints the same.
    obs_csv, tr_csv = write_case_tables(str(tmp_path), observed, transects)
    out = tmp_path / "cal"
    done = subprocess.run(
        [sys.executable, "-m", "shoalix", "calibrate", cfg, "--observed", obs_csv, "--transects",
         tr_csv, "--param", "K1=0.05:1.0:log", "--param", "K2=0:1", "--budget", "40", "--out",
         str(out)], capture_output=True, text=True, timeout=600,
        env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))
    assert done.returncode == 0, done.stderr
    assert "K2 is not determined by these observations" in done.stdout.splitlines()
    assert "search stopped: the budget of 40 runs is spent" in done.stdout
    assert pd.read_csv(out / "parameters.csv", index_col=0).loc["K2", "determined"] == False


@pytest.mark.parametrize("params, message", [
    ({"K1": Range(0.0, 1.0, log=True)}, "K1: a log-scaled range needs bounds of one sign"),
    ({"D50": Range(0.2, 0.4, segments=[10])}, "D50 takes one value for the whole coast"),
    ({"K1": Range(0.2, 0.4, segments=[10, 5])}, "K1: segment ends must rise"),
    ({"K1": Range(0.2, 0.4, segments=[30])}, "stay below the last cell (30)"),
    ({"K1": Range(0.2, 0.4, segments="cells")}, "a list of segment ends or \"transects\""),
    ({"K1": (0.5, 0.2)}, "finite bounds (low, high) with low <= high"),
])
def test_ranges_that_cannot_be_searched_raise_before_anything_runs(tmp_path, params, message):
    cfg = small_case(str(tmp_path), 20200101, 20200110, nx=30)
    observed = pd.DataFrame({"T1": [100.0]}, index=pd.DatetimeIndex(["2020-01-05"]))
    with pytest.raises(ValueError) as e:
        shoalix.calibrate(cfg, observed, None, params)
    assert message in str(e.value)


def test_segment_ends_and_the_log_scale_by_hand():
    # Cells 4, 9, 9 and 20 (in any order): ends halfway, 6 and 14.
    assert transect_segment_ends([9, 20, 4, 9, 0]) == [6, 14]
    p = _Parameter("K2", "K2", 0, 0, 0, 0.01, 1.0, True)
    assert p.value(0.5) == pytest.approx(0.1) and p.unit(0.1) == pytest.approx(0.5)
    n = _Parameter("CSCERO", "CSCERO", 0, 0, 0, -1.0, -0.01, True)
    assert n.value(0.5) == pytest.approx(-0.1) and n.value(1.0) == pytest.approx(-0.01)


def test_one_value_for_a_key_the_configuration_gives_per_segment_sets_every_segment(tmp_path):
    # K1 0.5 on walls 1-10, 0.7 beyond: one fitted K1 is K1 along the whole
    # coast, not in the first segment alone.
    cfg = small_case(str(tmp_path), 20200101, 20200301, nx=20, extra="K1: 0.5 2*0.7\nIK1END: 10\n")
    ran = shoalix.run(cfg, overrides={"K1": 0.3, "IK1END": [0]})
    observed = shoalix.at_transects(ran, transects_at(ran, [5, 15])).to_pandas().iloc[::10]
    cal = shoalix.calibrate(cfg, observed, transects_at(ran, [5, 15]), {"K1": (0.3, 0.3)})
    assert cal.best == {"K1": [0.3, 0.3, 0.3]} and cal.objective == 0.0
