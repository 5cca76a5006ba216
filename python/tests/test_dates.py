"""Dates of the model's calendar (a leap year every fourth year, CF's
"julian"): runs that reach days the standard calendar does not have keep
their records and are dated honestly; records of adaptive runs stand on
their own instants."""

import cftime
import numpy as np
import pandas as pd
import pytest
import xarray as xr

import shoalix
from conftest import example_config, small_case


def test_a_run_across_29_february_2100_keeps_every_record(tmp_path):
    ds = shoalix.run(small_case(str(tmp_path), 21000220, 21000305))
    days = [(t.year, t.month, t.day) for t in ds.time.values]
    assert days[8:11] == [(2100, 2, 28), (2100, 2, 29), (2100, 3, 1)]
    assert len(days) == 15 and days[-1] == (2100, 3, 5)
    assert all(isinstance(t, cftime.DatetimeJulian) for t in ds.time.values)
    assert ds.time.values[10] - ds.time.values[8] == pd.Timedelta(days=2)

    # The NetCDF file says "julian" and gives back the same dataset.
    path = tmp_path / "run.nc"
    ds.to_netcdf(path)
    with xr.open_dataset(path) as back:
        assert back.time.encoding["calendar"] == "julian"
        xr.testing.assert_identical(back, ds)

    # Along a transect through cell 5 (x 225 m), between records by time.
    frame = shoalix.Frame.from_dataset(ds)
    land, sea = frame.to_map(225.0, 0.0), frame.to_map(225.0, 400.0)
    transects = pd.DataFrame({"land_x": [land[0]], "land_y": [land[1]], "sea_x": [sea[0]],
                              "sea_y": [sea[1]]}, index=pd.Index(["A"], name="transect"))
    along = shoalix.at_transects(ds, transects)
    leap, after = along.isel(time=9), along.isel(time=10)
    mid = along.interp(time=cftime.DatetimeJulian(2100, 2, 29, 12))
    np.testing.assert_allclose(mid.values, 0.5 * (leap.values + after.values))
    np.testing.assert_allclose(leap.values, ds.shoreline.sel(cell=5).isel(time=9).values)


@pytest.mark.parametrize("start, end, julian", [
    (20991201, 21000228, False),   # the last day both calendars share
    (21000101, 21000301, True),    # through the model's 29 February 2100
    (19000226, 19000305, True),    # through its 29 February 1900
    (19000301, 19000401, False),
])
def test_the_calendar_is_julian_only_where_it_differs(tmp_path, start, end, julian):
    ds = shoalix.run(small_case(str(tmp_path), start, end))
    if julian:
        assert isinstance(ds.time.values[0], cftime.DatetimeJulian)
    else:
        assert ds.time.dtype == np.dtype("datetime64[ns]")
        assert ds.time.encoding["calendar"] == "standard"
    assert len(ds.time) == (cftime.DatetimeJulian(end // 10000, end // 100 % 100, end % 100)
                            - cftime.DatetimeJulian(start // 10000, start // 100 % 100,
                                                    start % 100)).days + 1


def test_daily_records_of_an_adaptive_run_stand_at_midnight():
    # A year of the groin field with daily records: its adaptive step
    # halves and doubles through the storms (from 3 h), and every record
    # still holds the state at 00:00 of its day.
    ds = shoalix.run(example_config("groin_field"), overrides={"DTSAVE": 24,
                                                                "SIMDATE": 20210101})
    np.testing.assert_array_equal(ds.time.values,
                                  pd.date_range("2020-01-01", "2021-01-01", freq="D").values)
