"""Makes the synthetic satellite-shoreline example of examples/python/satellite/.

    /usr/bin/python3 examples/python/make_satellite_example.py [OUTDIR]

Files in the layout satellite-shoreline toolkits write, made up from a run
of examples/curved_coast/ placed on a map (X0 500 000, Y0 4 100 000,
AZIMUTH 60, CRS EPSG:32630, UTM zone 30 north):

  transects.geojson          five transects as lines in longitude and
                             latitude (EPSG:4326), the first point landward,
                             each named by its "name" property
  transect_time_series.csv   an unnamed index column, `dates` with their
                             time zone (UTC), `satname` (L8 or S2), then the
                             position along each transect (m from its
                             landward end) on that date: the run's, plus
                             noise of 5 m, some dates clouded (empty)

The positions are the model's own with noise, so a run of the same
configuration meets them to about 5 m: a known answer for the reading of
both files, the change of coordinate system and the transect positions.
Writes into OUTDIR (default examples/python/satellite/); the same files
every time (a fixed seed).
"""
import json
import os
import sys

import numpy as np
import pandas as pd
from pyproj import Transformer

import shoalix

HERE = os.path.dirname(os.path.abspath(__file__))
CONFIG = os.path.join(HERE, "..", "curved_coast", "curved_coast.cfg")
PLACE = {"X0": 500000, "Y0": 4100000, "AZIMUTH": 60}
CRS = "EPSG:32630"
NOISE = 5.0  # m, standard deviation of the made-up measurement error

# Transects across the model coast: their x on the model axis, from 50 m to
# 350 m seaward of it (the shoreline lies 135 m to 235 m seaward).
ALONG = {"T1": 1500.0, "T2": 3500.0, "T3": 5000.0, "T4": 6500.0, "T5": 8500.0}
LAND_Y, SEA_Y = 50.0, 350.0


def transects_on_map(frame):
    """The transects' ends in the map coordinates of `frame` (a table as
    shoalix.read_transects gives it)."""
    rows = {}
    for name, along in ALONG.items():
        x = PLACE["X0"] + along
        land = frame.to_map(x, LAND_Y)
        sea = frame.to_map(x, SEA_Y)
        rows[name] = [float(land[0]), float(land[1]), float(sea[0]), float(sea[1])]
    table = pd.DataFrame.from_dict(rows, orient="index",
                                   columns=["land_x", "land_y", "sea_x", "sea_y"])
    table.index.name = "transect"
    return table


def geojson(table):
    """GeoJSON text of the transects in longitude and latitude."""
    to_degrees = Transformer.from_crs(CRS, "EPSG:4326", always_xy=True)
    features = []
    for name, t in table.iterrows():
        lon, lat = to_degrees.transform([t.land_x, t.sea_x], [t.land_y, t.sea_y])
        features.append({"type": "Feature", "properties": {"name": name},
                         "geometry": {"type": "LineString",
                                      "coordinates": [[round(lon[0], 8), round(lat[0], 8)],
                                                      [round(lon[1], 8), round(lat[1], 8)]]}})
    return json.dumps({"type": "FeatureCollection", "name": "transects",
                       "crs": {"type": "name",
                               "properties": {"name": "urn:ogc:def:crs:OGC:1.3:CRS84"}},
                       "features": features}, indent=1) + "\n"


def time_series(ds, table, rng):
    """The satellite table: overpasses of two satellites, the run's position
    at each transect on each date plus noise, about one date in eight
    clouded at a transect (empty)."""
    start = pd.Timestamp(str(ds["time"].values[0])[:10], tz="UTC")
    end = pd.Timestamp(str(ds["time"].values[-1])[:10], tz="UTC")
    dates = []
    for satname, first, step in (("L8", "2020-01-09 10:51:23", 16), ("S2", "2020-01-04 11:02:41", 10)):
        t = pd.Timestamp(first, tz="UTC")
        while t < end:
            if t > start:
                dates.append((t, satname))
            t += pd.Timedelta(days=step)
    dates.sort()
    along = shoalix.at_transects(ds, table)
    hours = (ds["time"].values - ds["time"].values[0]) / np.timedelta64(1, "h")
    columns = {"dates": [t.isoformat(sep=" ") for t, _ in dates],
               "satname": [s for _, s in dates]}
    at = np.array([(t.tz_convert(None) - pd.Timestamp(ds["time"].values[0])) / pd.Timedelta(hours=1)
                   for t, _ in dates])
    for name in table.index:
        clean = np.interp(at, hours, along.sel(transect=name).values)
        noisy = np.round(clean + rng.normal(0.0, NOISE, clean.size), 2)
        noisy[rng.random(clean.size) < 0.125] = np.nan
        columns[name] = noisy
    return pd.DataFrame(columns)


def main(out):
    os.makedirs(out, exist_ok=True)
    ds = shoalix.run(CONFIG, overrides=PLACE, crs=CRS)
    table = transects_on_map(shoalix.Frame.from_dataset(ds))
    with open(os.path.join(out, "transects.geojson"), "w") as f:
        f.write(geojson(table))
    series = time_series(ds, table, np.random.default_rng(36))
    series.to_csv(os.path.join(out, "transect_time_series.csv"))
    print("wrote %s: %d transects, %d dates" % (out, len(table), len(series)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "satellite"))
