"""shoalix.run: the values of the console program's files, overrides,
errors, files on disk, several runs in one process."""
import os
import subprocess
import threading
import time

import numpy as np
import pytest

import shoalix
from shoalix.columns import read_column_file
from conftest import REFERENCE, copy_case, example_config

# The short case of these tests: the groin field over its first two months.
SHORT = {"SIMDATE": 20200301}


def assert_printed(values, printed, decimals, what):
    """`printed` is `values` printed with `decimals` decimals."""
    assert values.shape == printed.shape, what
    tolerance = 0.5 * 10.0 ** -decimals * (1 + 1e-6) + 1e-9 * np.abs(values)
    worst = np.max(np.abs(values - printed) - tolerance)
    assert worst <= 0, "%s: a value differs from its printed form by more than half a unit" % what


def assert_equals_files(ds, prefix):
    """Every variable of a dataset against the column files of a console run."""
    snapshots = {"slo": ("shoreline", 2), "qtr": ("transport", 0), "off": ("offshore_contour", 2),
                 "vcc": ("volume_change", 2), "vcx": ("volume_change_per_length", 2)}
    for ext, (name, decimals) in snapshots.items():
        dates, printed = read_column_file(prefix + "." + ext)
        ymd = ds.time.dt.year * 10000 + ds.time.dt.month * 100 + ds.time.dt.day
        np.testing.assert_array_equal(ymd.values, dates, err_msg=ext)
        assert_printed(ds[name].values, printed, decimals, ext)
    for ext, side in (("mqn", "net"), ("mqr", "right"), ("mql", "left")):
        dates, printed = read_column_file(prefix + "." + ext)
        values = np.vstack([ds["transport_" + side].values, ds["mean_transport_" + side].values])
        assert_printed(values, printed, 0, ext)
        assert len(ds.report) == len(dates) - 1


@pytest.mark.parametrize("case", ["curved_coast", "groin_field"])
def test_values_are_those_of_the_console_programs_files(case):
    ds = shoalix.run(example_config(case))
    assert_equals_files(ds, os.path.join(REFERENCE, case, case))
    assert ds.attrs["unit_system"] == "metric"
    assert ds.shoreline.attrs["units"] == "m"
    np.testing.assert_array_equal(ds.shoreline_change.isel(time=0), 0.0)


def test_a_run_in_feet_is_labelled_in_feet():
    cfg = os.path.join(REFERENCE, "customary_seawall", "input", "customary_seawall.cfg")
    ds = shoalix.run(cfg)
    assert_equals_files(ds, os.path.join(REFERENCE, "customary_seawall", "customary_seawall"))
    assert ds.attrs["unit_system"] == "customary"
    assert ds.shoreline.attrs["units"] == "ft"
    assert ds.x.attrs["units"] == "ft"
    assert ds.volume_change.attrs["units"] == "yd3"
    assert ds.transport.attrs["units"] == "yd3 year-1"
    assert ds.volume_change_per_length.attrs["units"] == "yd3 ft-1"
    # The seawalls of the case (cells 30-42 from 385 ft, 50-53) are a
    # variable a plot can draw, missing elsewhere.
    wall = ds.seawall
    assert np.isfinite(wall.sel(cell=slice(30, 42))).all()
    assert np.isfinite(wall.sel(cell=slice(50, 53))).all()
    assert int(np.isfinite(wall).sum()) == 13 + 4
    assert float(wall.sel(cell=30)) == pytest.approx(385.0, abs=1e-4)


def test_every_variable_has_units_and_a_long_name():
    ds = shoalix.run(example_config("groin_field"), overrides=SHORT)
    for name, var in list(ds.data_vars.items()) + list(ds.coords.items()):
        if name in ("cell", "wall", "time", "report_time", "wave_time") or var.dtype == object:
            assert "long_name" in var.attrs, name
            continue
        assert "units" in var.attrs and "long_name" in var.attrs, name
    assert ds.attrs["Conventions"] == "CF-1.8"
    assert ds.attrs["shoalix_version"] == shoalix.__version__
    assert "SIMDATE: 20200301" in ds.attrs["configuration"]
    assert list(ds.groin_x.values) == [600.0, 850.0, 1100.0, 1350.0]
    np.testing.assert_array_equal(ds.breakwater_y1.values, [244.0, 318.0])


def test_files_true_writes_the_console_programs_files(tmp_path):
    src = os.path.join(REFERENCE, "customary_seawall", "input")
    # The configuration in one folder, its files and the outputs in another.
    cfg_dir, work = tmp_path / "cfg", tmp_path / "work"
    copy_case(src, str(work))
    cfg_dir.mkdir()
    os.replace(work / "customary_seawall.cfg", cfg_dir / "customary_seawall.cfg")
    shoalix.run(cfg_dir / "customary_seawall.cfg", workdir=work, files=True)
    ref = os.path.join(REFERENCE, "customary_seawall")
    for ext in ("slo", "qtr", "off", "mqn", "mqr", "mql", "vcc", "vcx"):
        name = "customary_seawall." + ext
        with open(work / name, "rb") as a, open(os.path.join(ref, name), "rb") as b:
            assert a.read() == b.read(), name
    with open(work / "customary_seawall.prt") as a, open(os.path.join(ref, "customary_seawall.prt")) as b:
        ours = [l for l in a if "Executable:" not in l]
        theirs = [l for l in b if "Executable:" not in l]
    assert ours == theirs


def test_files_false_writes_nothing(tmp_path):
    work = copy_case(os.path.join(REFERENCE, "customary_seawall", "input"), str(tmp_path))
    before = sorted(os.listdir(work))
    shoalix.run(os.path.join(work, "customary_seawall.cfg"))
    assert sorted(os.listdir(work)) == before


def test_overrides_are_lines_added_to_the_configuration(tmp_path):
    cfg = example_config("groin_field")
    work = copy_case(os.path.dirname(cfg), str(tmp_path))
    overrides = {"SIMDATE": 20200301, "K1": 0.3, "PRWARN": False}
    with open(os.path.join(work, "groin_field.cfg"), "a") as f:
        f.write("SIMDATE: 20200301\nK1: 0.3\nPRWARN: F\n")
    edited = shoalix.run(os.path.join(work, "groin_field.cfg"))
    overridden = shoalix.run(cfg, overrides=overrides)
    base = shoalix.run(cfg, overrides=SHORT)
    np.testing.assert_array_equal(overridden.shoreline.values, edited.shoreline.values)
    np.testing.assert_array_equal(overridden.transport.values, edited.transport.values)
    assert not np.array_equal(overridden.shoreline.values, base.shoreline.values)
    assert overridden.time.values[-1] == np.datetime64("2020-03-01")


def console_error(exe, cfg_dir, cfg):
    out = subprocess.run([exe, cfg], cwd=cfg_dir, capture_output=True, text=True, timeout=120)
    assert out.returncode == 1
    lines = [l for l in out.stdout.splitlines() if l.startswith("ERROR:")]
    assert len(lines) == 1, out.stdout
    return lines[0][len("ERROR:"):].strip()


@pytest.mark.parametrize("key, value", [("SIMDATE", 20190101), ("DT", -3), ("NX", "many")])
def test_a_stop_raises_run_error_with_the_programs_message(tmp_path, console_program, key, value):
    cfg = example_config("groin_field")
    work = copy_case(os.path.dirname(cfg), str(tmp_path))
    with open(os.path.join(work, "groin_field.cfg"), "a") as f:
        f.write("%s: %s\n" % (key, value))
    expected = console_error(console_program, work, "groin_field.cfg")
    with pytest.raises(shoalix.RunError) as e:
        shoalix.run(cfg, overrides={key: value})
    assert e.value.message == expected
    assert "ERROR:" in e.value.console


def test_a_missing_configuration_raises_file_not_found(tmp_path):
    missing = tmp_path / "nothing.cfg"
    with pytest.raises(FileNotFoundError) as e:
        shoalix.run(missing)
    assert isinstance(e.value, shoalix.RunError)
    assert e.value.filename == str(missing)
    assert str(e.value) == "configuration file %s not found" % missing
    assert "Shoalix" not in str(e.value)


@pytest.mark.parametrize("key, name", [("INIFILE", "groin_field_shore.dat"),
                                       ("WAVEID", "groin_field_waves.dat"),
                                       ("REGFILE", "groin_field_reg.dat")])
def test_a_missing_input_file_raises_file_not_found_naming_it_and_its_key(tmp_path, key, name):
    work = copy_case(os.path.dirname(example_config("groin_field")), str(tmp_path))
    os.remove(os.path.join(work, name))
    with pytest.raises(FileNotFoundError) as e:
        shoalix.run(os.path.join(work, "groin_field.cfg"), overrides=SHORT)
    assert isinstance(e.value, shoalix.RunError)
    assert e.value.filename == os.path.join(work, name)
    assert e.value.key == key
    assert str(e.value).startswith(os.path.join(work, name) + " not found: the file named by "
                                   + key + " on line ")
    assert "Shoalix Model Execution" not in str(e.value)


@pytest.mark.parametrize("where", ["overrides", "ensemble", "calibrate"])
@pytest.mark.parametrize("name, nearest", [("K11", "K1"), ("KK1", "K1"), ("simdat", "SIMDATS"),
                                           ("IXNDGG", "IXNDG")])
def test_a_key_that_is_no_key_raises_before_anything_runs(tmp_path, where, name, nearest):
    # The configuration does not exist: only a check made before anything
    # is read or run can answer with the KeyError.
    missing = tmp_path / "nothing.cfg"
    with pytest.raises(KeyError) as e:
        if where == "overrides":
            shoalix.run(missing, overrides={"K1": 0.4, name: 0.4})
        elif where == "ensemble":
            shoalix.ensemble(missing, [{"K1": 0.3}, {name: 0.4}])
        else:
            shoalix.calibrate(missing, None, None, {name: (0.1, 1.0)})
    assert str(e.value) == repr("%r is not a configuration key; the nearest key is %s"
                                % (name, nearest))


def test_a_far_misspelling_names_no_key():
    with pytest.raises(KeyError) as e:
        shoalix.run(example_config("groin_field"), overrides={"WAVEHEIGHT": 1.0})
    assert e.value.args == ("'WAVEHEIGHT' is not a configuration key",)


def test_lower_case_keys_are_the_keys():
    cfg = example_config("groin_field")
    lower = shoalix.run(cfg, overrides={"simdate": 20200301, "k1": 0.3})
    upper = shoalix.run(cfg, overrides={"SIMDATE": 20200301, "K1": 0.3})
    np.testing.assert_array_equal(lower.shoreline.values, upper.shoreline.values)


def test_a_list_value_replaces_every_line_of_a_list_key():
    cfg = example_config("groin_field")
    # The case has groins at walls 25, 35, 45 and 55.
    replaced = shoalix.run(cfg, overrides=dict(SHORT, IXNDG=[60, 30], YNDG=[220.0, 215.0],
                                               PNDG=(0.0, 0.2)))
    np.testing.assert_array_equal(replaced.groin_wall.values, [30, 60])
    np.testing.assert_array_equal(replaced.groin_tip.values, [215.0, 220.0])
    np.testing.assert_array_equal(replaced.groin_permeability.values,
                                  np.float32([0.2, 0.0]))
    assert replaced.attrs["replaced_keys"] == "IXNDG YNDG PNDG"
    # A single value adds an entry, as a line added to the configuration.
    added = shoalix.run(cfg, overrides=dict(SHORT, IXNDG=65, YNDG=222.0, PNDG=0.0))
    np.testing.assert_array_equal(added.groin_wall.values, [25, 35, 45, 55, 65])
    # An empty list removes the key's lines.
    none = shoalix.run(cfg, overrides=dict(SHORT, IXNDG=[], YNDG=[], PNDG=[]))
    assert none.sizes["groin"] == 0
    # Records given as sequences, one line each: the same wave station.
    same = shoalix.run(cfg, overrides=dict(SHORT, WAVEID=[(80, 10.0, 8776,
                                                          "groin_field_waves.dat")]))
    base = shoalix.run(cfg, overrides=SHORT)
    np.testing.assert_array_equal(same.shoreline.values, base.shoreline.values)


def test_the_runs_warnings_are_python_warnings_and_attributes():
    # Ending in March leaves both print dates of the case after the end.
    with pytest.warns(shoalix.ShoalixWarning) as caught:
        ds = shoalix.run(example_config("groin_field"), overrides=SHORT)
    texts = [str(w.message) for w in caught]
    assert texts == ["WARNING. PRDATE 20200701 LIES AFTER THE END OF THE RUN.",
                     "WARNING. PRDATE 20210701 LIES AFTER THE END OF THE RUN."]
    assert ds.attrs["warnings"] == "\n".join(texts)
    quiet = shoalix.run(example_config("groin_field"), overrides={"SIMDATE": 20220101})
    assert quiet.attrs["warnings"] == ""


def test_runs_in_two_threads_give_the_results_of_separate_runs():
    cfg = example_config("groin_field")
    a = dict(SHORT, K1=0.5)
    b = dict(SHORT, K1=0.2, THETADEL=-5.0)
    alone_a = shoalix.run(cfg, overrides=a)
    alone_b = shoalix.run(cfg, overrides=b)
    results = {}

    def go(name, overrides):
        results[name] = shoalix.run(cfg, overrides=overrides)

    threads = [threading.Thread(target=go, args=("a", a)), threading.Thread(target=go, args=("b", b))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for name, alone in (("a", alone_a), ("b", alone_b)):
        for var in ("shoreline", "transport", "breaking_height", "breaking_angle"):
            np.testing.assert_array_equal(results[name][var].values, alone[var].values)
    assert not np.array_equal(alone_a.shoreline.values, alone_b.shoreline.values)


def test_the_run_releases_the_gil():
    cfg = example_config("curved_coast")
    done = threading.Event()
    spans = {}

    def go():
        t = time.perf_counter()
        shoalix.run(cfg, overrides={"SIMDATE": 20210101})
        spans["run"] = time.perf_counter() - t
        done.set()

    thread = threading.Thread(target=go)
    last, gap = time.perf_counter(), 0.0
    thread.start()
    while not done.is_set():
        now = time.perf_counter()
        gap = max(gap, now - last)
        last = now
    thread.join()
    # Python code ran in this thread while the model ran in the other.
    assert gap < 0.5 * spans["run"], (gap, spans["run"])
