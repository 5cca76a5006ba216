"""open_run, CF-NetCDF and the command line."""
import os
import subprocess
import sys

import numpy as np
import pytest
import xarray as xr

import shoalix
from conftest import REFERENCE, copy_case, example_config

# What only a run in memory knows: the breaking waves of its records and
# the extremes and means over all its steps.
MEMORY_ONLY = {"breaking_height", "breaking_angle", "seawardmost_shoreline",
               "landwardmost_shoreline", "mean_breaking_height", "mean_breaking_angle",
               "station_height", "station_period", "station_angle"}
CUSTOMARY = os.path.join(REFERENCE, "customary_seawall")


def test_open_run_gives_the_layout_and_values_of_run():
    prefix = os.path.join(REFERENCE, "groin_field", "groin_field")
    opened = shoalix.open_run(prefix + ".prt", config=example_config("groin_field"))
    ran = shoalix.run(example_config("groin_field"))
    # The files hold no breaking waves; everything else is there.
    assert set(ran.data_vars) - set(opened.data_vars) == MEMORY_ONLY
    assert opened.sizes == {k: n for k, n in ran.sizes.items() if k != "wave_time"}
    for name in ("shoreline", "offshore_contour", "volume_change"):
        np.testing.assert_allclose(opened[name], ran[name], rtol=0, atol=0.005 + 1e-9)
    np.testing.assert_allclose(opened.transport, ran.transport, rtol=0, atol=0.5 + 1e-6)
    for name in ("groin_x", "groin_tip", "breakwater_x1", "breakwater_y2", "x", "x_wall"):
        np.testing.assert_array_equal(opened[name], ran[name])
    assert opened.attrs["title"] == ran.attrs["title"]
    assert opened.shoreline.attrs == ran.shoreline.attrs


def test_open_run_of_cell_widths_from_a_file_equals_run():
    # The case's cell widths come from its DXFILE (DX -1), in feet.
    config = os.path.join(CUSTOMARY, "input", "customary_seawall.cfg")
    opened = shoalix.open_run(os.path.join(CUSTOMARY, "customary_seawall"), config=config)
    ran = shoalix.run(config)
    assert opened.attrs["unit_system"] == "customary"
    assert opened.shoreline.attrs["units"] == "ft"
    for name in ("dx", "x", "x_wall", "regional_contour", "seawall", "groin_x", "station_cell"):
        np.testing.assert_array_equal(opened[name], ran[name], err_msg=name)
    # The widths of the file, never read backwards: 310.85, 320.23, ...
    np.testing.assert_allclose(opened.dx.values[:2], [310.85, 320.23], rtol=1e-6)
    assert (np.diff(opened.x_wall.values) > 0).all()
    np.testing.assert_allclose(opened.shoreline, ran.shoreline, rtol=0, atol=0.005 + 1e-6)
    np.testing.assert_array_equal(opened.time, ran.time.dt.floor("D"))


def test_open_run_finds_the_configuration_that_names_its_print_file(tmp_path, console_program):
    work = copy_case(os.path.join(CUSTOMARY, "input"), str(tmp_path))
    done = subprocess.run([console_program, "customary_seawall.cfg"], cwd=work,
                          capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stdout
    # Another configuration beside it, whose PRFILE names another file.
    (tmp_path / "a_other.cfg").write_text("SHOALIX:\nPRFILE: other.prt\n")
    ds = shoalix.open_run(tmp_path / "customary_seawall")
    assert ds.attrs["configuration"].startswith((tmp_path / "customary_seawall.cfg").read_text()[:40])
    assert ds.attrs["unit_system"] == "customary"
    # With no configuration beside the print file the caller must name it.
    with pytest.raises(FileNotFoundError, match="config"):
        shoalix.open_run(os.path.join(CUSTOMARY, "customary_seawall"))


def test_netcdf_round_trip(tmp_path):
    ds = shoalix.run(example_config("groin_field"), overrides={"SIMDATE": 20200301})
    path = tmp_path / "run.nc"
    ds.to_netcdf(path)
    with xr.open_dataset(path) as back:
        xr.testing.assert_identical(back, ds)
        assert back.time.dtype == np.dtype("datetime64[ns]")


def test_command_line_writes_netcdf_of_a_console_run(tmp_path):
    prefix = os.path.join(CUSTOMARY, "customary_seawall")
    config = os.path.join(CUSTOMARY, "input", "customary_seawall.cfg")
    out = tmp_path / "out.nc"
    env = dict(os.environ)
    r = subprocess.run([sys.executable, "-m", "shoalix", "netcdf", prefix + ".prt", str(out),
                        "--config", config],
                       capture_output=True, text=True, timeout=120, env=env, cwd=str(tmp_path))
    assert r.returncode == 0, r.stderr
    with xr.open_dataset(out) as back:
        xr.testing.assert_identical(back.assign_attrs(history=""),
                                    shoalix.open_run(prefix, config=config)
                                    .assign_attrs(history=""))


def test_command_line_reports_a_missing_run(tmp_path):
    r = subprocess.run([sys.executable, "-m", "shoalix", "netcdf", str(tmp_path / "no.prt"),
                        str(tmp_path / "out.nc")], capture_output=True, text=True, timeout=120)
    assert r.returncode == 1
    assert "no.slo" in r.stderr
    assert not (tmp_path / "out.nc").exists()
