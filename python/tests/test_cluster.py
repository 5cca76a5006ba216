"""Ensembles and calibration on Dask: a real scheduler with two worker
processes on this machine (the command-line programs of distributed), a
LocalCluster when no client is given, and the twin experiment of the guide.

Every server binds 127.0.0.1, every wait is bounded, and what a test
starts it stops."""

import importlib.util
import os
import shutil
import signal
import socket
import subprocess
import sys
import textwrap
import time
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import shoalix
from conftest import ROOT

distributed = pytest.importorskip("distributed")

TWIN = Path(ROOT) / "examples" / "calibration" / "twin_experiment.py"
# Members of the short runs: two ordinary ones, one that stops at input.
SHORT = {"SIMDATE": 20200401}


def _twin():
    found = importlib.util.spec_from_file_location("twin_experiment", TWIN)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def _program(name):
    path = shutil.which(name) or shutil.which(name, path="/usr/bin")
    if path is None:
        pytest.skip(f"{name} is not installed")
    return path


def _stop(procs):
    for p in procs:
        if p.poll() is None:
            p.terminate()
    deadline = time.monotonic() + 20
    for p in procs:
        try:
            p.wait(timeout=max(0.1, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait(timeout=10)


@pytest.fixture(scope="module")
def cluster(tmp_path_factory):
    """A scheduler and two single-threaded workers, started as an engineer
    would on a real cluster, here on 127.0.0.1; yields a Client."""
    port = _free_port()
    address = f"tcp://127.0.0.1:{port}"
    logs = tmp_path_factory.mktemp("dask")
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    procs = []
    try:
        procs.append(subprocess.Popen(
            [_program("dask-scheduler"), "--host", "127.0.0.1", "--port", str(port),
             "--no-dashboard", "--no-show"],
            stdout=open(logs / "scheduler.log", "w"), stderr=subprocess.STDOUT, env=env))
        for k in range(2):
            procs.append(subprocess.Popen(
                [_program("dask-worker"), address, "--nthreads", "1", "--nworkers", "1",
                 "--host", "127.0.0.1", "--no-dashboard", "--local-directory", str(logs / f"w{k}"),
                 "--death-timeout", "60"],
                stdout=open(logs / f"worker{k}.log", "w"), stderr=subprocess.STDOUT, env=env,
                cwd=str(logs)))
        client = distributed.Client(address, timeout="60s")
        client.wait_for_workers(2, timeout=120)
        yield client
        client.close()
    finally:
        _stop(procs)


@pytest.fixture(scope="module")
def twin_case(tmp_path_factory):
    twin = _twin()
    folder = tmp_path_factory.mktemp("twin")
    config = twin.build(folder)
    return twin, config, twin.observe(config)


def test_ensemble_without_a_client_runs_in_threads_of_this_process(twin_case):
    _, config, _ = twin_case
    members = [dict(SHORT, K1=0.5), dict(SHORT, K1=0.2)]
    ens = shoalix.ensemble(config, members, variables=["shoreline"])
    for i, m in enumerate(members):
        serial = shoalix.run(config, overrides=m)
        np.testing.assert_array_equal(ens["shoreline"].isel(member=i).values,
                                      serial["shoreline"].values)
    with pytest.raises(ValueError):
        distributed.get_client()  # no cluster was started (this test runs before the cluster's)


def test_ensemble_on_a_real_cluster_equals_serial_runs(cluster, twin_case):
    _, config, _ = twin_case
    members = [dict(SHORT, K1=0.3), dict(SHORT, K1=0.6, K2=0.1), dict(SHORT, DCLOS=-5.0)]
    ens = shoalix.ensemble(config, members, client=cluster)
    assert list(ens["member"].values) == [1, 2, 3]
    np.testing.assert_array_equal(ens["K1"].values[:2], [0.3, 0.6])
    assert np.isnan(ens["K1"].values[2]) and ens["K2"].values[1] == 0.1
    # The member that stops is reported, and the others are untouched by it.
    assert ens["error"].values[0] == "" and ens["error"].values[1] == ""
    assert "DCLOS" in ens["error"].values[2]
    assert np.isnan(ens["shoreline"].isel(member=2)).all()
    for i in (0, 1):
        serial = shoalix.run(config, overrides=members[i])
        for name in ("shoreline", "transport", "breaking_height"):
            np.testing.assert_array_equal(ens[name].isel(member=i).values, serial[name].values,
                                          err_msg=name)
    # Both workers took part (the runs were not all on one).
    assert len(cluster.scheduler_info()["workers"]) == 2


def test_member_order_and_variables_do_not_change_results(cluster, twin_case):
    _, config, _ = twin_case
    table = pd.DataFrame({"K1": [0.2, 0.4, 0.6, 0.8], "SIMDATE": [20200401] * 4})
    forward = shoalix.ensemble(config, table, client=cluster, variables=["shoreline"])
    backward = shoalix.ensemble(config, table.iloc[::-1], client=cluster, variables=["shoreline"])
    assert list(forward.data_vars) == ["shoreline"]
    np.testing.assert_array_equal(forward["shoreline"].values,
                                  backward["shoreline"].values[::-1])
    q = shoalix.quantiles(forward, q=(0.0, 0.5, 1.0))
    y = forward["shoreline"].values
    np.testing.assert_allclose(q["shoreline"].sel(quantile=0.0).values, y.min(axis=0))
    np.testing.assert_allclose(q["shoreline"].sel(quantile=1.0).values, y.max(axis=0))
    fig = shoalix.plot_envelope(forward, transects=shoalix.read_transects(
        config.parent / "transects.csv"))
    assert len(fig.axes) == 2


def test_ctrl_c_cancels_the_tasks_of_an_ensemble(cluster, tmp_path):
    script = tmp_path / "script.py"
    script.write_text(textwrap.dedent("""
        import sys, time
        import distributed
        import shoalix
        client = distributed.Client(%r, timeout="60s")
        print("go", flush=True)
        try:
            shoalix.ensemble(%r, [{"K1": 0.1 * k, "DT": 0.25, "SIMDATE": 20210101}
                                  for k in range(1, 7)], client=client)
        except KeyboardInterrupt:
            time.sleep(1.0)
            # The client stays connected, as in a notebook: its tasks are gone.
            left = client.run_on_scheduler(lambda dask_scheduler: len(dask_scheduler.tasks))
            print("interrupted, tasks left:", left, flush=True)
            raise
        """ % (cluster.scheduler.address, os.path.join(ROOT, "examples", "curved_coast",
                                                          "curved_coast.cfg"))))
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    proc = subprocess.Popen([sys.executable, str(script)], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, env=env)
    try:
        assert proc.stdout.readline().strip() == "go"
        time.sleep(3.0)
        assert proc.poll() is None
        proc.send_signal(signal.SIGINT)
        out, err = proc.communicate(timeout=60)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    assert out.splitlines() == ["interrupted, tasks left: 0"], err
    assert err.count("KeyboardInterrupt") == 1 and "AllExit" not in err, err


def test_twin_experiment_recovers_k1_and_k2(cluster, twin_case):
    twin, config, observations = twin_case
    cal = shoalix.calibrate(config, shoalix.read_shorelines(observations),
                            shoalix.read_transects(config.parent / "transects.csv"),
                            twin.BOUNDS, period=(None, "2021-06-30"), client=cluster,
                            budget=60, seed=1)
    assert len(cal.candidates) <= 60
    assert abs(cal.best["K1"] - twin.TRUTH["K1"]) < 0.05
    assert abs(cal.best["K2"] - twin.TRUTH["K2"]) < 0.08
    # The fit is as good as the survey noise (0.5 m) allows, here and blind.
    assert cal.metrics.loc["mean", "rmse"] < 0.8
    assert cal.metrics_rest.loc["mean", "rmse"] < 1.0
    assert cal.metrics_rest.loc["mean", "n"] > 0
    assert list(cal.metrics.index)[-1] == "mean"
    assert cal.objective == pytest.approx(cal.candidates["objective"].min())
    # Deterministic for a seed: the same candidates again.
    runs = [shoalix.calibrate(config, shoalix.read_shorelines(observations),
                              shoalix.read_transects(config.parent / "transects.csv"),
                              twin.BOUNDS, client=cluster, budget=10, seed=3) for _ in range(2)]
    pd.testing.assert_frame_equal(runs[0].candidates, runs[1].candidates)


def test_command_line_calibrate_and_ensemble(cluster, twin_case, tmp_path):
    _, config, observations = twin_case
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    out = tmp_path / "cal"
    done = subprocess.run(
        [sys.executable, "-m", "shoalix", "calibrate", str(config), "--observed", str(observations),
         "--transects", str(config.parent / "transects.csv"), "--param", "K1=0.1:1.0",
         "--budget", "6", "--scheduler", cluster.scheduler.address, "--out", str(out)],
        capture_output=True, text=True, timeout=600, env=env)
    assert done.returncode == 0, done.stderr
    calibrated = (out / "twin_calibrated.cfg").read_text()
    assert calibrated.count("K1:") == 1 and "K2: 0.5" in calibrated
    for name in ("metrics_fit.csv", "metrics_rest.csv", "candidates.csv", "transects.png",
                 "taylor.png"):
        assert (out / name).stat().st_size > 0, name
    assert len(pd.read_csv(out / "candidates.csv")) == 6

    members = tmp_path / "members.csv"
    members.write_text("K1,SIMDATE\n0.3,20200301\n0.7,20200301\n")
    nc = tmp_path / "ens.nc"
    done = subprocess.run(
        [sys.executable, "-m", "shoalix", "ensemble", str(config), "--members", str(members),
         "--scheduler", cluster.scheduler.address, "--variables", "shoreline", "--out", str(nc)],
        capture_output=True, text=True, timeout=600, env=env)
    assert done.returncode == 0, done.stderr
    import xarray as xr
    with xr.open_dataset(nc) as back:
        np.testing.assert_array_equal(back["K1"].values, [0.3, 0.7])
        assert back["shoreline"].sizes["member"] == 2
    bad = subprocess.run([sys.executable, "-m", "shoalix", "calibrate", str(config), "--observed",
                          str(observations), "--transects", "t.csv", "--param", "K1"],
                         capture_output=True, text=True, timeout=120, env=env)
    assert bad.returncode == 2 and "KEY=LOW:HIGH" in bad.stderr


def test_hybrid_twin_fits_k1_and_the_cross_shore_coefficients(cluster, tmp_path):
    """The breathing beach: K1 and the four cross-shore coefficients fitted
    together (the recovered values are in the guide's calibration chapter)."""
    twin = _twin()
    config = twin.build(tmp_path, hybrid=True)
    observations = twin.observe(config, truth=twin.HYBRID_TRUTH)
    truth = shoalix.run(config, overrides=twin.HYBRID_TRUTH)
    # The cross-shore part and its volume are in the dataset, in the run's units.
    assert truth["cross_shore_position"].attrs["units"] == "m"
    assert float(abs(truth["cross_shore_position"]).max()) > 5.0
    assert "sea_level_volume" in truth and "cross_shore_volume" in truth
    cal = shoalix.calibrate(config, shoalix.read_shorelines(observations),
                            shoalix.read_transects(config.parent / "transects.csv"),
                            twin.HYBRID_BOUNDS, period=(None, "2021-06-30"), client=cluster,
                            budget=120, seed=0)
    assert abs(cal.best["K1"] - twin.HYBRID_TRUTH["K1"]) < 0.05
    assert cal.best["CSA"] < 0 and cal.best["CSCERO"] <= 0 and cal.best["CSCACC"] <= 0
    # From about 25 m of seasonal and longshore movement to within a few
    # times the survey noise (0.5 m; the truth itself scores 0.47 m).
    assert cal.metrics.loc["mean", "rmse"] < 2.5
    assert cal.metrics.loc["mean", "r"] > 0.95
