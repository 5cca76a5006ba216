"""shoalix.Model: a run taken step by step gives what shoalix.run gives,
values written between steps act from the next step, refused values say
why, the state moves between models and processes, models run side by
side in threads, and the interface describes itself."""
import os
import pickle
import shutil
import threading
import time
import warnings

import numpy as np
import pytest
import xarray as xr

import shoalix
from conftest import REFERENCE, copy_case, example_config, small_case

CUSTOMARY = os.path.join(REFERENCE, "customary_seawall", "input", "customary_seawall.cfg")
# A fixed step with seawalls and a varying grid, in feet; and the adaptive
# step on the bundled example over its first five months.
CASES = {"fixed step": (CUSTOMARY, {}),
         "adaptive step": (example_config("curved_coast"), {"SIMDATE": 20200601})}
HYBRID = "CSA: -0.1\nCSB: 1.0\nCSCACC: -0.02\nCSCERO: -0.2\n"


def without_provenance(ds):
    """The dataset without the attributes that say when and by what it was
    made."""
    ds = ds.copy()
    ds.attrs = {k: v for k, v in ds.attrs.items() if k not in ("history", "source")}
    return ds


def assert_same_run(a, b):
    xr.testing.assert_identical(without_provenance(a), without_provenance(b))


@pytest.mark.parametrize("case", CASES)
def test_stepped_to_its_end_the_model_gives_the_dataset_of_run(case):
    cfg, overrides = CASES[case]
    ran = shoalix.run(cfg, overrides=overrides)
    m = shoalix.Model(cfg, overrides=overrides)
    m.update()
    m.advance(5)
    # Every value written back as it was read changes nothing.
    for name in m.get_input_var_names():
        m.set_value(name, m.get_value(name))
    m.update_until(m.get_current_time() + 30.5)
    m.restore_state(m.save_state())
    m.advance_to(m.date_of(m.get_end_time() / 2))
    # The dataset so far is the run's up to the time reached.
    so_far = m.dataset()
    reached = ran.time.values <= so_far.time.values[-1]
    np.testing.assert_array_equal(so_far.shoreline.values, ran.shoreline.values[reached])
    assert "mean_transport_net" not in so_far and "seawardmost_shoreline" not in so_far
    m.update_to_end()
    assert m.at_end and m.get_current_time() == m.get_end_time()
    m.finalize()
    assert_same_run(m.dataset(), ran)
    assert m.warnings == ran.attrs["warnings"].split("\n")
    with pytest.raises(RuntimeError, match="finalized"):
        m.update()


def test_a_coefficient_written_in_mid_run_acts_from_that_step_on(tmp_path):
    cfg = small_case(str(tmp_path), 20200101, 20200301, extra="K2: 0\n")
    m = shoalix.Model(cfg)
    m.advance_to("2020-02-01")
    same = m.copy()
    k1 = m.get_value("K1")
    k1[:10] = 0.3  # from 0.5, on walls 1 to 10
    m.set_value("K1", k1)
    before = m.dataset()
    m.update()
    same.update()
    # Without K2 the transport is proportional to K1: the step right after
    # the write moves 0.6 times the sand through walls 1 to 10, the same
    # elsewhere.
    q, q_same = m.get_value("net_transport_rate"), same.get_value("net_transport_rate")
    assert np.all(q_same[1:10] != 0)
    np.testing.assert_allclose(q[1:10] / q_same[1:10], 0.6, rtol=1e-6)
    np.testing.assert_array_equal(q[10:], q_same[10:])
    # What was recorded before the write is the run's own.
    ran = shoalix.run(cfg)
    np.testing.assert_array_equal(before.shoreline.values,
                                  ran.shoreline.values[:before.sizes["time"]])


@pytest.mark.parametrize("key, cell, value, lines", [
    ("CSA", 3, 0.1, {"CSA": [-0.1, 0.1, -0.1], "ICSAEND": [2, 3]}),
    ("CSCERO", 7, 0.5, {"CSCERO": [-0.2, 0.5, -0.2], "ICSCEROEND": [6, 7]}),
])
def test_a_value_the_input_checks_refuse_raises_their_message(tmp_path, key, cell, value, lines):
    cfg = small_case(str(tmp_path), 20200101, 20200201, extra=HYBRID)
    with pytest.raises(shoalix.RunError) as configured:
        shoalix.run(cfg, overrides=lines)
    m = shoalix.Model(cfg)
    m.advance(3)
    state = m.save_state()
    values = m.get_value(key)
    values[cell - 1] = value
    values[0] -= 0.001  # a value that would be taken
    with pytest.raises(ValueError) as written:
        m.set_value(key, values)
    assert str(written.value) == configured.value.message
    assert m.save_state() == state


def test_names_that_are_not_there_raise_key_error(tmp_path):
    cfg = small_case(str(tmp_path), 20200101, 20200110)
    with pytest.raises(KeyError, match="the nearest key is K1"):
        shoalix.Model(cfg, overrides={"K11": 0.3})
    m = shoalix.Model(cfg)
    with pytest.raises(KeyError) as e:
        m.get_value("shorline")
    assert e.value.args == ("'shorline' is not a variable of the model; the nearest is shoreline",)
    # A process the configuration left off has no coefficients to write.
    assert "CSA" in m.get_output_var_names() and "CSA" not in m.get_input_var_names()
    with pytest.raises(ValueError, match="the cross-shore response is off"):
        m.set_value("CSA", -0.1)


def test_the_state_moves_to_another_process_without_the_case_folder(tmp_path):
    work = copy_case(os.path.dirname(CUSTOMARY), str(tmp_path / "case"))
    cfg = os.path.join(work, "customary_seawall.cfg")
    ran = shoalix.run(cfg, overrides={"K2": 0.1})
    m = shoalix.Model(cfg, overrides={"K2": 0.1})
    m.advance_to(20040101)
    later = m.copy()
    later.advance(40)
    travelled = pickle.dumps(m)
    shutil.rmtree(work)  # the wave files the run goes on reading are gone here
    moved = pickle.loads(travelled)
    assert moved.get_current_time() == m.get_current_time()
    np.testing.assert_array_equal(moved.get_value("K2"), m.get_value("K2"))
    moved.update_to_end()
    moved.finalize()
    # It read its files from a folder of its own (their names made flat).
    here = moved.dataset()
    assert "in001_" in here.attrs["configuration"]
    assert_same_run(here.drop_vars("station_file").assign_attrs(configuration=""),
                    ran.drop_vars("station_file").assign_attrs(configuration=""))
    # Back in time: the copy takes up the earlier state, and its records
    # after that state are dropped.
    later.restore_state(m.save_state())
    assert later.dataset().sizes["time"] == m.dataset().sizes["time"]
    assert later.get_current_time() == m.get_current_time()
    with pytest.raises(ValueError):
        later.restore_state(b"SHXSTATE")


def test_models_in_two_threads_give_the_results_of_separate_runs():
    cfg, overrides = CASES["adaptive step"]
    members = [dict(overrides, K1=0.5), dict(overrides, K1=0.2, THETADEL=-5.0)]
    alone = [shoalix.run(cfg, overrides=o) for o in members]
    together = [None, None]

    def member(k):
        m = shoalix.Model(cfg, overrides=members[k])
        while not m.at_end:
            m.advance(17)
            m.set_value("K1", m.get_value("K1"))
        m.finalize()
        together[k] = m.dataset()

    threads = [threading.Thread(target=member, args=(k,)) for k in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for a, b in zip(together, alone):
        assert_same_run(a, b)


def test_stepping_releases_the_gil():
    m = shoalix.Model(example_config("curved_coast"), overrides={"SIMDATE": 20210101})
    done = threading.Event()
    spans = {}

    def go():
        t = time.perf_counter()
        m.update_to_end()
        spans["run"] = time.perf_counter() - t
        done.set()

    thread = threading.Thread(target=go)
    last, gap = time.perf_counter(), 0.0
    thread.start()
    while not done.is_set():
        now = time.perf_counter()
        gap = max(gap, now - last)
        last = now
        # The model is stepped by one thread at a time.
        try:
            m.get_current_time()
        except RuntimeError as e:
            assert "in use by another thread" in str(e)
    thread.join()
    assert gap < 0.5 * spans["run"], (gap, spans["run"])


def test_a_stop_in_a_step_raises_run_error_and_leaves_the_model_readable(tmp_path):
    cfg = small_case(str(tmp_path), 20200101, 20200301)
    m = shoalix.Model(cfg)
    m.advance(2)
    m.set_value("K1", 1e30)  # no beach survives that
    with pytest.raises(shoalix.RunError) as e:
        m.update_to_end()
    assert e.value.message and e.value.message in m.console
    assert m.get_value("K1")[0] == np.float32(1e30)
    with pytest.raises(RuntimeError, match="stopped"):
        m.update()


def test_cancel_stops_stepping_between_steps_and_the_model_goes_on(tmp_path):
    cfg = small_case(str(tmp_path), 20200101, 20200301)
    cancel = threading.Event()
    cancel.set()
    m = shoalix.Model(cfg, cancel=cancel)
    with pytest.raises(shoalix.RunInterrupted):
        m.update_to_end()
    assert 0 < m.steps_taken < 236
    cancel.clear()
    m.update_to_end()
    m.finalize()
    assert_same_run(m.dataset(), shoalix.run(cfg))


def test_the_interface_describes_grids_time_and_variables(tmp_path):
    cfg = small_case(str(tmp_path), 20200101, 20200301, nx=20, extra="X0: 1000\n")
    with shoalix.Model() as m:
        m.initialize(cfg)
        assert m.get_component_name().startswith("Shoalix")
        assert (m.get_start_time(), m.get_end_time(), m.get_time_units()) == (0.0, 60 * 24.0, "h")
        assert m.get_time_step() == 6.0
        # Dates of the model calendar: 2020 is a leap year.
        assert m.time_of("2020-03-01") == m.time_of(20200301) == 60 * 24.0
        assert m.date_of(36.0) == np.datetime64("2020-01-02T12:00")
        table = [("shoreline", 0, "m", 20), ("K1", 1, "1", 21), ("THETADEL", 1, "degree", 21),
                 ("net_transport_rate", 1, "m3 year-1", 21), ("sea_level", 2, "m", 1)]
        for name, grid, units, size in table:
            assert m.get_var_grid(name) == grid, name
            assert m.get_var_units(name) == units, name
            assert m.get_grid_size(grid) == size, name
            assert m.get_var_nbytes(name) == 8 * size, name
            assert (m.get_var_type(name), m.get_var_itemsize(name)) == ("float64", 8)
            assert m.get_var_location(name) == "node"
        assert [m.get_grid_type(g) for g in (0, 1, 2)] == ["rectilinear", "rectilinear", "scalar"]
        assert [m.get_grid_rank(g) for g in (0, 1, 2)] == [1, 1, 0]
        np.testing.assert_array_equal(m.get_grid_x(0), 1025.0 + 50.0 * np.arange(20))
        np.testing.assert_array_equal(m.get_grid_x(1), 1000.0 + 50.0 * np.arange(21))
        np.testing.assert_array_equal(m.get_grid_shape(1), [21])
        np.testing.assert_array_equal(m.get_grid_edge_nodes(0)[:4], [0, 1, 1, 2])
        # Into a buffer of the caller's, and at indices.
        dest = np.empty(20)
        assert m.get_value("shoreline", dest) is dest
        np.testing.assert_array_equal(dest[5:11], [100, 120, 120, 120, 120, 100])
        np.testing.assert_array_equal(m.get_value_at_indices("shoreline", np.empty(2), [0, 6]),
                                      [100.0, 120.0])
        m.set_value_at_indices("K1", [0, 20], [0.25, 0.75])
        k1 = m.get_value("K1")
        assert (k1[0], k1[20], k1[1]) == (0.25, 0.75, 0.5)
        with pytest.raises(ValueError, match="dest"):
            m.get_value("K1", np.empty(20))
        with pytest.raises(NotImplementedError):
            m.get_value_ptr("shoreline")
        m.update()
        assert m.get_current_time() == 6.0 and m.steps_taken == 1
    # The context closed the run, which can still be read.
    assert m.get_current_time() == 6.0
