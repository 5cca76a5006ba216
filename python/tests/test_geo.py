"""The map frame, transects and wave files from compass directions."""
import os

import numpy as np
import pandas as pd
import pytest
import xarray as xr

import shoalix
from conftest import copy_case, example_config


@pytest.mark.parametrize("azimuth, x, y, east, north", [
    # x axis east, sea north: x is the easting, y the northing above Y0.
    (90.0, 1100.0, 20.0, 1100.0, 5020.0),
    # x axis north, sea west.
    (0.0, 1100.0, 20.0, 980.0, 5100.0),
    # x axis south-west, sea south-east.
    (225.0, 1000.0 + np.sqrt(2.0), np.sqrt(2.0), 1000.0 - 1.0 + 1.0, 5000.0 - 1.0 - 1.0),
])
def test_frame_by_hand(azimuth, x, y, east, north):
    f = shoalix.Frame(x0=1000.0, y0=5000.0, azimuth=azimuth)
    e, n = f.to_map(x, y)
    assert e == pytest.approx(east) and n == pytest.approx(north)
    bx, by = f.to_model(e, n)
    assert bx == pytest.approx(x) and by == pytest.approx(y)


def test_frame_arrays_and_lengths():
    f = shoalix.Frame(x0=-30.0, y0=12.0, azimuth=37.0)
    x = np.linspace(-30, 500, 7)
    y = np.linspace(80, 20, 7)
    e, n = f.to_map(x, y)
    assert e.shape == (7,)
    # A rotation: distances kept.
    np.testing.assert_allclose(np.hypot(np.diff(e), np.diff(n)), np.hypot(np.diff(x), np.diff(y)))
    bx, by = f.to_model(e, n)
    np.testing.assert_allclose(bx, x)
    np.testing.assert_allclose(by, y, atol=1e-9)


def test_frame_from_config_takes_the_last_line(tmp_path):
    cfg = tmp_path / "c.cfg"
    cfg.write_text("SHOALIX:\nX0: 5\nY0: 1.5e3\nazimuth : 10\nAZIMUTH: 123.5 degrees\n")
    f = shoalix.Frame.from_config(cfg)
    assert (f.x0, f.y0, f.azimuth) == (5.0, 1500.0, 123.5)


@pytest.mark.parametrize("lines, frame", [
    # An indented line is no key for the model: its Y0 is not the run's.
    ("Y0: 100\n Y0: 7\n", (0.0, 100.0, 0.0)),
    # A tab before the colon: not AZIMUTH either.
    ("AZIMUTH: 0\nAZIMUTH\t: 30\n", (0.0, 0.0, 0.0)),
    # A line longer than 255 characters is read whole.
    ("X0: " + " " * 300 + "12.5\n", (12.5, 0.0, 0.0)),
    # Free-format values: a comma, or a slash where a value would start, ends one.
    ("X0: 3,4\nY0: 2.5 / 9\n", (3.0, 2.5, 0.0)),
])
def test_frame_is_what_the_models_reader_takes(lines, frame):
    f = shoalix.Frame.from_text("SHOALIX:\n" + lines)
    assert (f.x0, f.y0, f.azimuth) == frame


@pytest.mark.parametrize("azimuth, direction, angle", [
    (90.0, 0.0, 0.0),      # x east, sea north: a wave from the north is shore-normal
    (90.0, 315.0, 45.0),   # from the north-west: from the side of cell 1
    (90.0, 45.0, -45.0),   # from the north-east: toward cell 1
    (0.0, 270.0, 0.0),     # x north, sea west
    (0.0, 250.0, 20.0),    # from south of west: from the side of cell 1
    (90.0, 180.0, -180.0), # from the land
])
def test_model_angle_of_compass_directions(azimuth, direction, angle):
    f = shoalix.Frame(azimuth=azimuth)
    assert shoalix.model_angle(direction, f) == pytest.approx(angle)
    assert shoalix.model_angle((direction + 180.0) % 360.0, f, convention="to") == pytest.approx(angle)


def straight_dataset(y, x0=0.0, y0=0.0, azimuth=90.0, dx=10.0):
    """A dataset of a straight coast in the layout of run (only what
    at_transects reads)."""
    y = np.atleast_2d(np.asarray(y, dtype=float))
    nx = y.shape[1]
    x = x0 + dx * (np.arange(nx) + 0.5)
    ds = xr.Dataset({"shoreline": (("time", "cell"), y, {"units": "m"})},
                    coords={"x": ("cell", x), "time": pd.date_range("2020-01-01", periods=len(y))})
    return ds.assign_attrs(frame_x0=x0, frame_y0=y0, frame_azimuth=azimuth)


def test_at_transects_normal_and_oblique():
    # Shoreline 100 m seaward of an x axis that runs north-east.
    ds = straight_dataset(np.full((2, 50), 100.0), x0=500.0, y0=2000.0, azimuth=45.0)
    ds["shoreline"][1] = 130.0
    f = shoalix.Frame.from_dataset(ds)
    land = f.to_map(750.0, 20.0)
    normal = f.to_map(750.0, 220.0)
    oblique = f.to_map(750.0 + 200.0 * np.tan(np.radians(26.0)), 220.0)
    t = pd.DataFrame({"land_x": [land[0], land[0]], "land_y": [land[1], land[1]],
                      "sea_x": [normal[0], oblique[0]], "sea_y": [normal[1], oblique[1]]},
                     index=pd.Index(["N", "O"], name="transect"))
    at = shoalix.at_transects(ds, t)
    assert at.dims == ("time", "transect")
    np.testing.assert_allclose(at.sel(transect="N"), [80.0, 110.0])
    np.testing.assert_allclose(at.sel(transect="O"), np.array([80.0, 110.0]) / np.cos(np.radians(26.0)))


def test_at_transects_on_a_bent_shoreline():
    # A shoreline that turns: y = 100 + |x - 250|/2 crossed at x = 250 + s.
    x = 10.0 * (np.arange(50) + 0.5)
    ds = straight_dataset([100.0 + np.abs(x - 250.0) / 2.0])
    # A transect from (300, 0) toward (300, 200) in model axes: crosses y = 125.
    t = pd.DataFrame({"land_x": [300.0], "land_y": [0.0], "sea_x": [300.0], "sea_y": [200.0]},
                     index=pd.Index(["1"], name="transect"))
    assert float(shoalix.at_transects(ds, t)[0, 0]) == pytest.approx(125.0)
    # One that misses the shoreline entirely.
    t.loc["1"] = [900.0, 0.0, 900.0, 200.0]
    assert np.isnan(float(shoalix.at_transects(ds, t)[0, 0]))


def test_read_transects_and_shorelines(tmp_path):
    (tmp_path / "t.csv").write_text("ID,Land_x,Land_y,Sea_x,Sea_y\n"
                                    "NA1,100.5,200,150,260\nNA2, 300,200, 320, 270\n")
    t = shoalix.read_transects(tmp_path / "t.csv")
    assert list(t.index) == ["NA1", "NA2"]
    assert list(t.columns) == ["land_x", "land_y", "sea_x", "sea_y"]
    assert t.loc["NA2", "sea_y"] == 270.0
    (tmp_path / "s.csv").write_text("dates,NA1,NA2\n2020-01-05 10:30:00,41.5,\n"
                                    "2020-02-01,40.0,38.25\n")
    s = shoalix.read_shorelines(tmp_path / "s.csv")
    assert s.dims == ("time", "transect")
    assert list(s.transect.values) == ["NA1", "NA2"]
    assert s.time.values[0] == np.datetime64("2020-01-05T10:30")
    assert np.isnan(s.values[0, 1]) and s.values[1, 1] == 38.25
    (tmp_path / "bad.csv").write_text("ID,x,y\n1,2,3\n")
    with pytest.raises(ValueError):
        shoalix.read_transects(tmp_path / "bad.csv")


def test_wave_file_from_compass_directions_drives_the_model(tmp_path):
    cfg = example_config("groin_field")
    work = copy_case(os.path.dirname(cfg), str(tmp_path))
    frame = shoalix.Frame(azimuth=90.0)
    times = pd.date_range("2020-01-01", "2020-03-01", freq="3H")
    n = len(times)
    # From 30 degrees west of north: the model angle is +30, the drift
    # toward increasing x.
    path = os.path.join(work, "compass.dat")
    assert shoalix.write_wave_file(path, times, np.full(n, 1.0), np.full(n, 6.0),
                                   np.full(n, 330.0), frame=frame) == n
    with open(path) as f:
        first = f.readline().split()
    assert first == ["20200101", "0000", "1.00", "6.0", "30.0"]
    cfg_path = os.path.join(work, "groin_field.cfg")
    with open(cfg_path) as f:
        lines = [l for l in f if not l.startswith("WAVEID:")]
    lines.append("AZIMUTH: 90\nSIMDATE: 20200301\nWAVEID: 80 10.0 %d compass.dat\n" % n)
    with open(cfg_path, "w") as f:
        f.writelines(lines)
    ds = shoalix.run(cfg_path)
    assert float(ds.transport.isel(time=-1, wall=10)) > 0
    assert ds.attrs["frame_azimuth"] == 90.0
