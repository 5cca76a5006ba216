"""Shoreline data assimilation: the filter's pieces against hand-computed
values and the Kalman filter's closed form, the twin experiment of the
guide on a short coast, the command, and the same assimilation on a Dask
cluster of two worker processes (127.0.0.1, bounded waits, closed at the
end)."""

import importlib.util
import math
import os
import subprocess
import sys
from pathlib import Path

import numpy as np
import pandas as pd
import pytest
import xarray as xr

import shoalix
from shoalix import assimilation as da
from conftest import ROOT, small_case

TWIN = Path(ROOT) / "examples" / "assimilation" / "twin_assimilation.py"
# The test's twin: a 2 km coast, five transects, three years assimilated
# (a survey a month or so), one year forecast.
NX = 40
TRANSECT_X = (250.0, 650.0, 1000.0, 1350.0, 1750.0)


def _twin():
    found = importlib.util.spec_from_file_location("twin_assimilation", TWIN)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


@pytest.mark.parametrize("r, value", [(0.0, 1.0), (0.5, 0.68489583), (1.0, 5.0 / 24.0),
                                      (1.5, 0.01649306), (2.0, 0.0), (3.0, 0.0)])
def test_gaspari_cohn_taper(r, value):
    # Half-width 100 m: the taper at r half-widths, from the closed form.
    assert da.gaspari_cohn(np.array([r * 100.0, -r * 100.0]), 100.0) == \
        pytest.approx([value, value], abs=1e-8)


def test_update_of_a_linear_gaussian_state_is_the_kalman_filters():
    # One state, observed directly: members -2, 0, 2, 4 (mean 1, variance
    # 20/3), observation 3 with variance 1 -> posterior variance
    # 1 / (3/20 + 1) = 20/23, mean 20/23 (3/20 + 3) = 63/23.
    X = np.array([[-2.0, 0.0, 2.0, 4.0]])
    Xa = da.eakf_update(X, X.copy(), np.array([3.0]), np.array([1.0]), np.ones((1, 1)),
                        np.ones((1, 1)))
    assert Xa.mean() == pytest.approx(63.0 / 23.0, rel=1e-12)
    assert Xa.var(ddof=1) == pytest.approx(20.0 / 23.0, rel=1e-12)
    # A second element that is twice the first moves twice as far.
    X2 = np.vstack([X, 2.0 * X])
    Xa2 = da.eakf_update(X2, X.copy(), np.array([3.0]), np.array([1.0]), np.ones((2, 1)),
                         np.ones((1, 1)))
    np.testing.assert_allclose(Xa2[1], 2.0 * Xa2[0], rtol=1e-12)


def test_localisation_and_relaxation():
    rng = np.random.default_rng(1)
    X = rng.normal(0.0, 1.0, (3, 50))
    HX = X[:1].copy()
    # A state element beyond the taper's reach is not touched.
    rho = np.array([[1.0], [0.5], [0.0]])
    Xa = da.eakf_update(X, HX, np.array([2.0]), np.array([0.5]), rho, np.ones((1, 1)))
    np.testing.assert_array_equal(Xa[2], X[2])
    assert abs(Xa[0].mean() - X[0].mean()) > abs(Xa[1].mean() - X[1].mean()) > 0
    # Relaxed fully to the prior spread: the posterior spread is the prior's.
    Xr = da.eakf_update(X, HX, np.array([2.0]), np.array([0.5]), rho, np.ones((1, 1)), relax=1.0)
    np.testing.assert_allclose(Xr.std(axis=1, ddof=1), X.std(axis=1, ddof=1), rtol=1e-12)
    np.testing.assert_allclose(Xr.mean(axis=1), Xa.mean(axis=1), rtol=1e-12)


@pytest.mark.parametrize("d, r, var, factor", [(3.0, 1.0, 2.0, 2.0), (1.0, 1.0, 4.0, 1.0),
                                               (10.0, 1.0, 1.0, 3.0)])
def test_inflation_accounts_for_the_innovations(d, r, var, factor):
    # Two observations, innovation d each, members +-sqrt(var) about 0:
    # sqrt((d^2 - r) / var), held within 1..3.
    HX = np.array([[-1.0, 1.0], [-1.0, 1.0]]) * math.sqrt(var / 2.0)
    assert da.inflation_factor(HX, np.array([d, d]), np.array([r, r])) == pytest.approx(factor)


@pytest.mark.parametrize("bounds, inside", [((0.1, 1.0), [0.1, 0.5, 1.0]),
                                          ((-0.4, -0.02, "log"), [-0.4, -0.1, -0.02]),
                                          ((-3.0, 3.0), [-3.0, 0.0, 2.5])])
def test_coefficient_forms_round_trip_and_stay_in_bounds(bounds, inside):
    [p] = da.parse_params({"K1": bounds})
    np.testing.assert_allclose(p.from_state(p.to_state(inside)), inside, atol=1e-6)
    wild = p.from_state(np.array([-1e3, -5.0, 0.0, 5.0, 1e3]))
    assert np.all((wild >= p.low) & (wild <= p.high))


@pytest.mark.parametrize("params, message", [
    ({"DX": (1, 2)}, "DX cannot be estimated"),
    ({"K1": (1.0, 0.1)}, "low < high"),
    ({"CSCERO": (-0.4, 0.0, "log")}, "bounds of one sign"),
    ({"K1": (0.1, 1.0, "exp")}, "'logit' or 'log'"),
])
def test_parameters_that_cannot_be_estimated_are_refused(params, message):
    with pytest.raises(ValueError, match=message):
        da.parse_params(params)


def test_segments_spread_as_the_model_spreads_its_keys(tmp_path):
    config = small_case(str(tmp_path), 20200101, 20200201, nx=20, extra="TRENDRATE: 0\n")
    ends = da.segment_ends("transects", 20, [3, 10, 17])
    assert ends == [6, 13, 20]
    m = shoalix.Model(config, overrides={"K1": [0.2, 0.4, 0.6], "IK1END": ends,
                                         "TRENDRATE": [-1.0, 0.0, 2.0], "ITRENDRATEEND": ends})
    np.testing.assert_allclose(m.get_value("K1"), da.expand([0.2, 0.4, 0.6], ends, 21), rtol=1e-6)
    np.testing.assert_allclose(m.get_value("TRENDRATE"), da.expand([-1.0, 0.0, 2.0], ends, 20))
    with pytest.raises(ValueError, match="last be NX"):
        da.segment_ends([5, 12], 20, [])


@pytest.fixture(scope="module")
def twin_case(tmp_path_factory):
    twin = _twin()
    folder = tmp_path_factory.mktemp("assim")
    config = twin.build(folder, years=4, nx=NX, transect_x=TRANSECT_X)
    observed = shoalix.read_shorelines(twin.observe(config, years=3, surveys=36, noise=2.0))
    transects = shoalix.read_transects(folder / "transects.csv")
    return twin, config, observed, transects


@pytest.fixture(scope="module")
def twin_fit(twin_case):
    twin, config, observed, transects = twin_case
    return shoalix.assimilate(config, observed, transects, twin.BOUNDS, members=16, seed=4,
                              obs_error=2.0)


def test_twin_recovers_the_trend_along_the_coast_and_forecasts_the_truth(twin_case, twin_fit):
    twin, config, observed, transects = twin_case
    fit = twin_fit
    truth = twin.truth_values(NX)
    cells = [int(np.argmin(np.abs(fit.coefficients["x"].values - twin.FRAME["x0"] - tx)))
             for tx in TRANSECT_X]
    # K1 from a prior spread over 0.1..1 to within 0.15 of the truth at every
    # transect (the experiment misses by 0.02-0.10).
    k1 = fit.coefficients["K1"].values[cells]
    np.testing.assert_allclose(k1, truth["K1"][cells], atol=0.15)
    # The trend per segment is barely told apart by three years on a coast
    # whose longshore transport spreads each segment's sand over its
    # neighbours: the members' range holds the truth.
    low = fit.coefficients["TRENDRATE_low"].values[cells]
    high = fit.coefficients["TRENDRATE_high"].values[cells]
    assert np.all((low <= truth["TRENDRATE"][cells]) & (truth["TRENDRATE"][cells] <= high))
    # The analysis follows the observations to within their noise (2 m).
    miss = (fit.analysis["at_transects"] - fit.analysis["observed"]).values
    assert np.sqrt(np.nanmean(miss[-12:] ** 2)) < 3.0
    # The spread did not collapse.
    assert float(fit.analysis["shoreline_spread"].isel(time=-1).mean()) > 0.1

    fc = shoalix.forecast(fit, variables=["shoreline"])
    assert fc.sizes["member"] == 16 and not any(fc["error"].values)
    t0 = pd.Timestamp(fit.analysis["time"].values[-1])
    assert pd.Timestamp(fc["time"].values[0]) >= t0 - pd.Timedelta(days=31)
    truth_run = shoalix.run(config, overrides=twin.truth_overrides(NX))
    truth_at = shoalix.at_transects(truth_run, transects)
    members = np.stack([shoalix.at_transects(fc.isel(member=i), transects).values
                        for i in range(16)])
    lo, hi = np.nanquantile(members, 0.05, axis=0), np.nanquantile(members, 0.95, axis=0)
    t = truth_at.sel(time=fc["time"].values).values
    inside = (t >= lo - 2.0) & (t <= hi + 2.0)
    assert inside.mean() >= 0.8, inside.mean()
    q = fc["shoreline_quantiles"]
    np.testing.assert_allclose(q.sel(quantile=0.5).values,
                               fc["shoreline"].median("member").values, rtol=1e-12)


def test_forecast_of_a_configuration_of_its_own_starts_from_the_analysis(twin_case, twin_fit):
    # A scenario that starts at the last survey: each member runs it with
    # its analysed coefficients, from its analysed shoreline.
    _, config, _, _ = twin_case
    last = pd.Timestamp(twin_fit.analysis["time"].values[-1])
    fc = shoalix.forecast(twin_fit, config=config,
                          overrides={"SIMDATS": int(last.strftime("%Y%m%d"))},
                          variables=["shoreline"])
    assert not any(fc["error"].values)
    assert pd.Timestamp(fc["time"].values[0]) == last
    np.testing.assert_allclose(fc["shoreline"].isel(time=0).values, twin_fit.shorelines,
                               atol=1e-4)
    np.testing.assert_array_equal(fc["K1_segments"].values, twin_fit.member_values["K1"])


def test_the_calibrated_configuration_runs_the_analysed_coefficients(twin_case, twin_fit,
                                                                      tmp_path):
    _, config, _, _ = twin_case
    target = tmp_path / "calibrated.cfg"
    twin_fit.write_config(target)
    conf = shoalix.read_config(target, workdir=config.parent)
    assert conf.values("K1") and len(conf.lines_of("K1")) == 1
    m = shoalix.Model(target, workdir=config.parent)
    np.testing.assert_allclose(m.get_value("TRENDRATE"), twin_fit.coefficients["TRENDRATE"].values,
                               rtol=1e-5, atol=1e-6)
    assert target.read_text().count("ITRENDRATEEND:") == 1


def test_same_seed_same_result_and_the_observation_error_estimated(twin_case):
    twin, config, observed, transects = twin_case
    short = observed.isel(time=slice(0, 8))
    runs = [shoalix.assimilate(config, short, transects, twin.BOUNDS, members=6, seed=9)
            for _ in range(2)]
    xr.testing.assert_identical(runs[0].analysis, runs[1].analysis)
    # Estimated from the innovations: from their whole size at the first
    # survey down to near the 2 m of the survey noise.
    est = runs[0].analysis["observation_error"].values
    assert np.all(np.isfinite(est)) and est[0] > est[-1] and 1.0 < est[-1] < 3.0


def test_command_line_assimilate(twin_case, tmp_path):
    _, config, observed, _ = twin_case
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    out = tmp_path / "da"
    done = subprocess.run(
        [sys.executable, "-m", "shoalix", "assimilate", str(config), "--observed",
         str(config.parent / "observations.csv"), "--transects",
         str(config.parent / "transects.csv"), "--param", "TRENDRATE=-3:3", "--members", "6",
         "--obs-error", "5", "--forecast", "--out", str(out)],
        capture_output=True, text=True, timeout=600, env=env)
    assert done.returncode == 0, done.stderr
    for name in ("twin_assimilated.cfg", "coefficients.nc", "analysis.nc", "forecast.nc",
                 "coefficients.csv"):
        assert (out / name).stat().st_size > 0, name
    table = pd.read_csv(out / "coefficients.csv")
    assert list(table.columns[:3]) == ["key", "segment", "last_cell"]
    bad = subprocess.run([sys.executable, "-m", "shoalix", "assimilate", str(config),
                          "--observed", "o.csv", "--transects", "t.csv", "--param", "K1=1"],
                         capture_output=True, text=True, timeout=120, env=env)
    assert bad.returncode == 2 and "KEY=LOW:HIGH" in bad.stderr


def test_assimilation_on_two_dask_workers_equals_threads(twin_case):
    distributed = pytest.importorskip("distributed")
    twin, config, observed, transects = twin_case
    short = observed.isel(time=slice(0, 10))
    kwargs = dict(members=6, seed=2, obs_error=5.0)
    threads = shoalix.assimilate(config, short, transects, twin.BOUNDS, **kwargs)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None,
                                  timeout="60s") as cluster, \
            distributed.Client(cluster, timeout="60s") as client:
        client.wait_for_workers(2, timeout=120)
        on_dask = shoalix.assimilate(config, short, transects, twin.BOUNDS, client=client,
                                     **kwargs)
        fc_dask = shoalix.forecast(on_dask, client=client, variables=["shoreline"])
    # Members lived on both workers, and the result is the threads' exactly.
    assert len(set(on_dask.workers)) == 2
    xr.testing.assert_identical(threads.analysis, on_dask.analysis)
    xr.testing.assert_identical(threads.coefficients, on_dask.coefficients)
    assert threads.states == on_dask.states
    fc = shoalix.forecast(threads, variables=["shoreline"])
    np.testing.assert_array_equal(fc["shoreline"].values, fc_dask["shoreline"].values)
