"""The run on a map: the CRS key and the CF grid mapping, GIS layers,
satellite-shoreline files, transects that miss, and the parts of the
shoreline change (longshore, cross-shore, sea level, trend)."""
import json
import os
import subprocess
import sys

import numpy as np
import pandas as pd
import pytest
import xarray as xr

import shoalix
from conftest import EXAMPLES, small_case

pyproj = pytest.importorskip("pyproj")
gpd = pytest.importorskip("geopandas")

PLACE = {"X0": 500000, "Y0": 4100000, "AZIMUTH": 60}
SATELLITE = os.path.join(EXAMPLES, "python", "satellite")


@pytest.fixture(scope="module")
def placed(tmp_path_factory):
    """A small run placed on UTM zone 30 north with the CRS key, a groin on
    it."""
    folder = tmp_path_factory.mktemp("placed")
    cfg = small_case(str(folder), 20200101, 20200301,
                     extra="IXNDG: 6\nYNDG: 160\nPNDG: 0\n"
                           "CRS: EPSG:32630\n")
    return shoalix.run(cfg, overrides=PLACE)


def attributes_on_disk(ds, path):
    """Every variable's attributes as the NetCDF file holds them."""
    import netCDF4
    ds.to_netcdf(path)
    with netCDF4.Dataset(path) as nc:
        return {name: {k: v.getncattr(k) for k in v.ncattrs()} for name, v in nc.variables.items()}


def test_the_crs_is_a_cf_grid_mapping_that_the_shoreline_refers_to(placed, tmp_path):
    on_disk = attributes_on_disk(placed, tmp_path / "run.nc")
    crs = on_disk["crs"]
    # CF 5.6: a grid mapping variable names its grid_mapping_name and
    # parameters; crs_wkt holds the whole system (pyproj writes both).
    assert crs["grid_mapping_name"] == "transverse_mercator"
    assert crs["longitude_of_central_meridian"] == -3.0
    assert crs["false_easting"] == 500000.0
    assert pyproj.CRS.from_wkt(crs["crs_wkt"]) == pyproj.CRS.from_epsg(32630)
    # Its geographic system for the longitudes and latitudes.
    assert pyproj.CRS.from_wkt(on_disk["crs_geographic"]["crs_wkt"]).is_geographic
    for name in ("shoreline", "shoreline_change", "cross_shore_position", "volume_change_per_length"):
        if name not in on_disk:
            continue
        attrs = on_disk[name]
        # CF 5: the data variable names its auxiliary coordinates...
        names = attrs["coordinates"].split()
        assert {"shoreline_easting", "shoreline_northing"} <= set(names), name
        # ...and CF 5.6 (extended form): which of them each grid mapping describes.
        assert attrs["grid_mapping"] == ("crs: shoreline_easting shoreline_northing "
                                         "crs_geographic: shoreline_longitude shoreline_latitude")
    # The offshore contour does not lie at the shoreline's eastings.
    assert on_disk["offshore_contour"]["coordinates"] == "x"
    assert on_disk["shoreline_easting"]["standard_name"] == "projection_x_coordinate"
    assert on_disk["shoreline_northing"]["standard_name"] == "projection_y_coordinate"
    assert on_disk["shoreline_longitude"]["units"] == "degrees_east"
    assert on_disk["shoreline_latitude"]["units"] == "degrees_north"
    # CF 4: axis X marks a coordinate as the x of the map; the model axis is
    # turned by AZIMUTH and is none.
    assert "axis" not in on_disk["x"] and "axis" not in on_disk["x_wall"]
    # CF 2.5.1: no missing values in coordinate variables.
    for name in ("x", "x_wall", "shoreline_easting", "shoreline_northing", "shoreline_longitude",
                 "shoreline_latitude", "time"):
        assert "_FillValue" not in on_disk[name], name


def test_the_easting_is_that_of_the_frame_and_the_latitude_that_of_pyproj(placed):
    e = placed["shoreline_easting"].values
    n = placed["shoreline_northing"].values
    ex, nx = shoalix.Frame(500000, 4100000, 60).to_map(placed["x"].values, placed["shoreline"].values)
    np.testing.assert_allclose(e, ex)
    np.testing.assert_allclose(n, nx)
    lon, lat = pyproj.Transformer.from_crs(32630, 4326, always_xy=True).transform(e, n)
    np.testing.assert_allclose(placed["shoreline_longitude"], lon, atol=1e-9)
    np.testing.assert_allclose(placed["shoreline_latitude"], lat, atol=1e-9)


def test_a_run_without_a_crs_has_no_grid_mapping(tmp_path):
    ds = shoalix.run(small_case(str(tmp_path), 20200101, 20200110), overrides=PLACE)
    assert "crs" not in ds and "grid_mapping" not in ds["shoreline"].attrs
    assert "shoreline_longitude" not in ds.coords
    assert "frame_crs" not in ds.attrs


@pytest.mark.parametrize("crs, message", [
    ("EPSG:4326", "not a projected system"),        # degrees
    ("EPSG:2229", "measures in US survey foot, the run in m"),  # feet
    ("EPSG:99999999", "not a coordinate reference system that pyproj knows"),
])
def test_a_crs_that_cannot_hold_the_map_coordinates_is_refused(tmp_path, crs, message):
    with pytest.raises(ValueError, match=message):
        shoalix.run(small_case(str(tmp_path), 20200101, 20200110), crs=crs)


def test_the_crs_argument_replaces_the_key_and_takes_a_wkt(placed, tmp_path):
    wkt = pyproj.CRS.from_epsg(25830).to_wkt()  # a WKT of ~1500 characters on one line
    ds = shoalix.run(small_case(str(tmp_path), 20200101, 20200110, extra="CRS: EPSG:32630\n"),
                     crs=wkt)
    assert pyproj.CRS.from_wkt(ds["crs"].attrs["crs_wkt"]) == pyproj.CRS.from_epsg(25830)
    assert ds.attrs["frame_crs"] == wkt


def test_open_run_takes_the_crs_argument(tmp_path):
    cfg = small_case(str(tmp_path), 20200101, 20200110)
    shoalix.run(cfg, files=True)
    ds = shoalix.open_run(os.path.join(str(tmp_path), "small"), crs=32630)
    assert ds.attrs["frame_crs"] == "EPSG:32630"
    assert ds["crs"].attrs["grid_mapping_name"] == "transverse_mercator"


def test_a_geopackage_reads_back_with_its_crs_and_lines(placed, tmp_path):
    import fiona
    path = tmp_path / "run.gpkg"
    transects = pd.DataFrame({"land_x": [500300.0], "land_y": [4100050.0],
                              "sea_x": [500100.0], "sea_y": [4100400.0]},
                             index=pd.Index(["A"], name="transect"))
    counts = shoalix.write_gis(placed, path, transects=transects)
    n = placed.sizes["time"]
    assert counts == {"shorelines": n, "structures": 1, "transects": 1}
    assert fiona.listlayers(path) == ["shorelines", "structures", "transects"]
    lines = gpd.read_file(path, layer="shorelines")
    assert lines.crs == pyproj.CRS.from_epsg(32630)
    assert len(lines) == n and set(lines.geom_type) == {"LineString"}
    # The last record's line through the cell centres, on the map.
    last = lines.loc[lines["record"] == n - 1].geometry.iloc[0]
    np.testing.assert_allclose(np.array(last.coords)[:, 0],
                               placed["shoreline_easting"].isel(time=-1), rtol=0, atol=1e-6)
    assert pd.Timestamp(lines["time"].iloc[-1]).tz_localize(None) == \
        pd.Timestamp(placed["time"].values[-1])
    groin = gpd.read_file(path, layer="structures").geometry.iloc[0]
    # From the model x axis to the tip, 160 m seaward: its length.
    assert groin.length == pytest.approx(160.0)


def test_the_gis_command_writes_chosen_records_as_geojson(placed, tmp_path):
    placed.to_netcdf(tmp_path / "run.nc")
    out = tmp_path / "run.geojson"
    env = dict(os.environ)
    done = subprocess.run([sys.executable, "-m", "shoalix", "gis", str(tmp_path / "run.nc"),
                           str(out), "--time", "0", "--time", "2020-02-01"],
                          capture_output=True, text=True, env=env, timeout=120)
    assert done.returncode == 0, done.stderr
    assert "2 shorelines, 1 structures" in done.stdout
    back = gpd.read_file(out)
    assert back.crs == pyproj.CRS.from_epsg(32630)
    shore = back[back["layer"] == "shorelines"]
    assert [str(t)[:10] for t in shore["time"]] == ["2020-01-01", "2020-02-01"]


def test_satellite_time_series_and_geojson_transects_meet_the_run():
    """The bundled synthetic example: the run's positions plus 5 m of noise."""
    transects = shoalix.read_transects(os.path.join(SATELLITE, "transects.geojson"))
    assert list(transects.index) == ["T1", "T2", "T3", "T4", "T5"]
    assert transects.attrs["crs"].is_geographic
    observed = shoalix.read_shorelines(os.path.join(SATELLITE, "transect_time_series.csv"))
    assert observed.dims == ("time", "transect")
    assert list(observed.transect.values) == ["T1", "T2", "T3", "T4", "T5"]
    assert observed.time.values[0] == np.datetime64("2020-01-04T11:02:41")
    assert list(observed.satname.values[:2]) == ["S2", "L8"]
    ds = shoalix.run(os.path.join(EXAMPLES, "curved_coast", "curved_coast.cfg"),
                     overrides=PLACE, crs=32630)
    along = shoalix.at_transects(ds, transects)  # degrees taken onto the run's map
    hours = (ds.time.values - ds.time.values[0]) / np.timedelta64(1, "h")
    at = (observed.time.values - ds.time.values[0]) / np.timedelta64(1, "h")
    model = np.column_stack([np.interp(at, hours, along.sel(transect=t)) for t in observed.transect])
    error = (observed.values - model)[np.isfinite(observed.values)]
    assert 4.0 < np.sqrt(np.mean(error ** 2)) < 6.0
    assert abs(np.mean(error)) < 1.0


def test_satellite_dates_are_taken_to_utc_and_a_wrong_file_says_what_was_expected(tmp_path):
    (tmp_path / "s.csv").write_text(",dates,satname,A,B\n"
                                    "0,2021-03-02 01:30:00+02:00,S2,50.5,\n"
                                    "1,2021-03-01 10:00:00+00:00,L8,48.0,61.25\n")
    s = shoalix.read_shorelines(tmp_path / "s.csv")
    # In date order, the first one the day before in UTC.
    np.testing.assert_array_equal(s.time.values, np.array(["2021-03-01T10:00", "2021-03-01T23:30"],
                                                          dtype="datetime64[ns]"))
    assert list(s.satname.values) == ["L8", "S2"]
    np.testing.assert_array_equal(s.sel(transect="A").values, [48.0, 50.5])
    assert np.isnan(s.sel(transect="B").values[1])
    (tmp_path / "bad.csv").write_text("transect,x,y\nT1,0,31.5\n")
    with pytest.raises(ValueError, match=r"expected a satellite-shoreline time series \(an index "
                                         r"column, then `dates`.*column 'transect' holds 'T1', "
                                         r"not a date"):
        shoalix.read_shorelines(tmp_path / "bad.csv")


def test_geojson_transects_in_a_projected_crs_and_the_first_point_landward(tmp_path):
    from shapely.geometry import LineString
    lines = gpd.GeoDataFrame({"name": ["P", "Q"]},
                             geometry=[LineString([(500300, 4100050), (500250, 4100200),
                                                   (500100, 4100400)]),
                                       LineString([(501000, 4100500), (501100, 4100900)])],
                             crs="EPSG:32630")
    lines.to_file(tmp_path / "t.geojson", driver="GeoJSON")
    t = shoalix.read_transects(tmp_path / "t.geojson")
    assert t.attrs["crs"] == pyproj.CRS.from_epsg(32630)
    assert t.loc["P"].tolist() == [500300.0, 4100050.0, 500100.0, 4100400.0]


def straight(y, azimuth=90.0):
    x = 10.0 * (np.arange(len(y)) + 0.5)
    ds = xr.Dataset({"shoreline": (("time", "cell"), np.atleast_2d(y), {"units": "m"})},
                    coords={"x": ("cell", x), "time": pd.date_range("2020-01-01", periods=1)})
    return ds.assign_attrs(frame_x0=0.0, frame_y0=0.0, frame_azimuth=azimuth)


@pytest.mark.parametrize("land_y, sea_y, expected", [
    (20.0, 220.0, 80.0),     # crosses the shoreline at y = 100
    (150.0, 300.0, np.nan),  # wholly seaward of it: misses
    (0.0, 60.0, np.nan),     # wholly landward: misses
    (100.0, 300.0, 0.0),     # its landward end on the shoreline
])
def test_a_transect_that_misses_gives_nan(land_y, sea_y, expected):
    ds = straight(np.full(40, 100.0))
    t = pd.DataFrame({"land_x": [200.0], "land_y": [land_y], "sea_x": [200.0], "sea_y": [sea_y]},
                     index=pd.Index(["A"], name="transect"))
    got = float(shoalix.at_transects(ds, t)[0, 0])
    assert (np.isnan(got) and np.isnan(expected)) or got == pytest.approx(expected)


def test_a_transect_crossing_twice_takes_the_most_seaward_crossing():
    # A tongue of beach 300 m out between x = 170 and 230 on a beach at 100 m.
    x = 10.0 * (np.arange(40) + 0.5)
    ds = straight(np.where(np.abs(x - 200.0) < 30.0, 300.0, 100.0))
    # A transect along y = 200 from x = 100 to x = 330 crosses the tongue's
    # sides (between the centres 165/175 and 225/235) at x = 170 and 230:
    # 70 m and 130 m from its landward end.
    t = pd.DataFrame({"land_x": [100.0], "land_y": [200.0], "sea_x": [330.0], "sea_y": [200.0]},
                     index=pd.Index(["A"], name="transect"))
    assert float(shoalix.at_transects(ds, t)[0, 0]) == pytest.approx(130.0)


def test_every_part_of_the_shoreline_change_closes(tmp_path):
    """Longshore + cross-shore + sea level + trend = shoreline change, with
    all of them on; the sea-level part is the Bruun retreat of the sea
    level reached."""
    width, dclos, berm = 400.0, 8.0, 2.0
    cfg = small_case(str(tmp_path), 20200101, 20240101,
                     extra="CSA: -0.08\nCSB: 1.0\nCSCACC: -0.01\nCSCERO: -0.1\n"
                           "SLRRATE: 0.01\nSLRACCEL: 0.001\nSLRWIDTH: %g\nTRENDRATE: 0.5\n" % width)
    ds = shoalix.run(cfg)
    for name in ("sea_level", "sea_level_position", "sea_level_volume", "trend_position",
                 "trend_volume", "cross_shore_position", "cross_shore_volume"):
        assert name in ds, name
    assert ds["sea_level"].dims == ("time",) and ds["sea_level"].attrs["units"] == "m"
    assert ds["sea_level_position"].attrs["units"] == "m"
    assert ds["trend_volume"].attrs["units"] == "m3"
    years = (ds.time.values - ds.time.values[0]) / np.timedelta64(1, "D") / 365.25
    np.testing.assert_allclose(ds["sea_level"], 0.01 * years + 0.5 * 0.001 * years ** 2,
                               rtol=1e-4, atol=1e-7)
    np.testing.assert_allclose(ds["sea_level_position"].isel(time=-1),
                               -float(ds["sea_level"][-1]) * width / (dclos + berm), rtol=1e-4)
    np.testing.assert_allclose(ds["trend_position"].isel(time=-1), 0.5 * years[-1], rtol=1e-4)
    # Volumes are the parts times the cell's area of profile.
    np.testing.assert_allclose(ds["trend_volume"], ds["trend_position"] * 50.0 * (dclos + berm),
                               rtol=1e-4, atol=1e-3)
    parts = ds["cross_shore_position"] + ds["sea_level_position"] + ds["trend_position"]
    longshore = ds["shoreline_change"] - parts
    # With all four on, each part moves the shoreline.
    assert float(np.abs(ds["cross_shore_position"].isel(time=-1)).max()) > 0.1
    assert float(np.abs(longshore.isel(time=-1)).max()) > 0.1
    np.testing.assert_allclose(longshore + parts, ds["shoreline_change"], atol=1e-9)


def test_the_transect_plots_say_what_they_show(tmp_path):
    """plot_transects: a y label with its unit, the fitting period in the
    legend, dates under the lowest panel of each column; plot_envelope: a
    panel per transect; no progress line when standard error is no
    terminal (a log file)."""
    from shoalix.ensemble import _Progress
    transects = shoalix.read_transects(os.path.join(SATELLITE, "transects.geojson"))
    observed = shoalix.read_shorelines(os.path.join(SATELLITE, "transect_time_series.csv"))
    config = os.path.join(EXAMPLES, "curved_coast", "curved_coast.cfg")
    place = dict(PLACE, CRS="EPSG:32630")
    cal = shoalix.calibrate(config, observed, transects, {"K1": (0.3, 0.7)}, overrides=place,
                            budget=2, period=("2020-01-01", "2023-01-01"))
    fig = cal.plot_transects(columns=3)
    panels = [ax for ax in fig.axes if ax.get_visible()]
    assert len(panels) == 5
    assert panels[0].get_ylabel() == "position along transect (m)"
    assert [t.get_text() for t in panels[0].get_legend().get_texts()] == \
        ["observed", "model", "fitting period"]
    # T3 has no panel below it: its dates show; T1's are under T4.
    fig.canvas.draw()
    shown = [any(t.label1.get_visible() for t in ax.xaxis.get_major_ticks()) for ax in panels]
    assert shown == [False, False, True, True, True]
    ens = shoalix.ensemble(config, [dict(place, K1=k) for k in (0.3, 0.6)],
                           variables=["shoreline"])
    fig = shoalix.plot_envelope(ens, transects=transects)
    assert [ax.get_title() for ax in fig.axes[1:]] == ["transect T%d" % k for k in range(1, 6)]
    assert fig.axes[0].get_xlabel() == "x along the model axis (m)"
    assert _Progress(2, True).on is False  # pytest captures standard error
