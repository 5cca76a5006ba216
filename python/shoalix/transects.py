"""Surveyed transects: reading them, and the modelled shoreline along them.

A transect is given by its landward and seaward map points; a shoreline
position on it is the distance from the landward end (the convention of
the usual satellite-shoreline tables). Transects need not be shore-normal
nor parallel to one another.

Transects come as a table (CSV) of the two ends, or as GeoJSON lines whose
first point is the landward end, as satellite-shoreline tools write them,
with the coordinate reference system the file states. Observed positions
come as a table of dates by transects: a satellite-shoreline time series
(an index column, timezone-aware `dates`, `satname`, one column per
transect) or a plain table (the date first, one column per transect).
"""
import os

import numpy as np
import pandas as pd
import xarray as xr

from .frame import Frame

# Accepted column names (compared in lower case without blanks and
# underscores) for the landward and seaward points.
_COLUMNS = {
    "land_x": ("landx", "xland", "x_land", "xon", "landwardx"),
    "land_y": ("landy", "yland", "y_land", "yon", "landwardy"),
    "sea_x": ("seax", "xsea", "x_sea", "xoff", "seawardx"),
    "sea_y": ("seay", "ysea", "y_sea", "yoff", "seawardy"),
}
# Names of the column or property that holds a transect's name.
_ID_NAMES = ("name", "id", "transect", "transectid", "transectname")


def _key(name):
    return str(name).strip().lower().replace("_", "").replace(" ", "")


def _is_geojson(path):
    if not isinstance(path, (str, bytes, os.PathLike)):
        return False  # an open table (a buffer) is read as CSV
    if str(path).lower().endswith((".geojson", ".json")):
        return True
    with open(path, "rb") as f:
        return f.read(64).lstrip().startswith(b"{")


def read_transects(path, crs=None):
    """Transects from a table (CSV) with a header line, an ID column and the
    map coordinates of the landward and seaward ends (ID, Land_x, Land_y,
    Sea_x, Sea_y, any case), or from GeoJSON: one line a transect, its first
    point landward, its last seaward, named by its "name" (or "id")
    property. Returns a DataFrame indexed by the IDs (as text) with columns
    land_x, land_y, sea_x, sea_y; `attrs["crs"]` is the coordinate reference
    system of the file (a GeoJSON file's own, or `crs` for a table), None
    when unknown: the run's map coordinates."""
    if _is_geojson(path):
        frame, own = _geojson_transects(path)
        crs = own if own is not None else crs
    else:
        frame = _table_transects(path)
    length = np.hypot(frame.sea_x - frame.land_x, frame.sea_y - frame.land_y)
    if (length <= 0).any():
        raise ValueError("%s: a transect whose two ends coincide" % path)
    from .geo import as_crs
    frame.attrs["crs"] = None if crs is None else as_crs(crs)
    return frame


def _table_transects(path):
    table = pd.read_csv(path, skipinitialspace=True)
    names = {_key(c): c for c in table.columns}
    out = {}
    for column, aliases in _COLUMNS.items():
        found = [names[_key(a)] for a in (column,) + aliases if _key(a) in names]
        if not found:
            raise ValueError("%s: no %s column (have %s)" % (path, column, list(table.columns)))
        out[column] = table[found[0]].astype(float).to_numpy()
    id_column = next((names[n] for n in _ID_NAMES if n in names), None)
    ids = table[id_column] if id_column is not None else pd.Series(range(1, len(table) + 1))
    return pd.DataFrame(out, index=pd.Index(ids.astype(str).str.strip(), name="transect"))


def _geojson_transects(path):
    """The transects of a GeoJSON file and its CRS (None when it states
    none and its coordinates are not degrees)."""
    import geopandas as gpd
    gdf = gpd.read_file(path)
    names = {_key(c): c for c in gdf.columns if c != "geometry"}
    id_column = next((names[n] for n in _ID_NAMES if n in names), None)
    ids = (gdf[id_column].astype(str).str.strip() if id_column is not None
           else pd.Series([str(k + 1) for k in range(len(gdf))]))
    rows = []
    for name, geom in zip(ids, gdf.geometry):
        if geom is None or geom.geom_type != "LineString" or len(geom.coords) < 2:
            kind = "no geometry" if geom is None else geom.geom_type
            raise ValueError("%s: transect %s is a %s; a transect is a line of two or more "
                             "points, the first landward" % (path, name, kind))
        coords = list(geom.coords)
        rows.append((coords[0][0], coords[0][1], coords[-1][0], coords[-1][1]))
    frame = pd.DataFrame(rows, columns=["land_x", "land_y", "sea_x", "sea_y"],
                         index=pd.Index(list(ids), name="transect"))
    crs = gdf.crs
    values = frame.to_numpy(float)
    if crs is not None and crs.is_geographic and len(values) and (
            np.abs(values[:, [0, 2]]).max() > 180.0 or np.abs(values[:, [1, 3]]).max() > 90.0):
        # A file that states no system is in degrees by the GeoJSON standard;
        # coordinates beyond them are the map's own.
        import warnings
        from .running import ShoalixWarning
        warnings.warn(ShoalixWarning("%s states no coordinate system and its coordinates are "
                                     "not degrees: taken as the run's map coordinates" % path),
                      stacklevel=3)
        crs = None
    return frame, crs


_EXPECTED = ("expected a satellite-shoreline time series (an index column, then `dates` with "
             "their time zone, `satname`, then one column per transect) or a plain table (the "
             "date in the first column, then one column per transect)")


def _dates(path, column, values):
    """The UTC instants (as naive datetime64) of a column of dates."""
    text = values.astype(str).str.strip()
    try:
        times = pd.to_datetime(text, utc=True)
    except (ValueError, TypeError, OverflowError):
        times = None
    if times is None or times.isna().any():
        bad = text[times.isna()].iloc[0] if times is not None else text.iloc[0]
        raise ValueError("%s: not a table of shoreline positions by date: %s; column %r holds "
                         "%r, not a date" % (path, _EXPECTED, column, bad))
    return times.dt.tz_convert(None).to_numpy().astype("datetime64[ns]")


def read_shorelines(path):
    """Observed shoreline positions (the distance from each transect's
    landward end) by date: a satellite-shoreline time series (an unnamed
    index column, `dates` with a time zone, `satname`, then one column per
    transect) or a plain table (the date in the first column, one column
    per transect, its ID in the header). Dates with a time zone are taken
    to UTC, dates without one are taken as UTC. Returns a DataArray (time,
    transect) in date order, with the satellite of each date as the
    coordinate `satname` when the file has one; empty cells are NaN. A file
    of neither layout raises ValueError saying what was expected."""
    table = pd.read_csv(path, skipinitialspace=True)
    columns = [str(c).strip() for c in table.columns]
    table.columns = columns
    lower = [c.lower() for c in columns]
    coords = {}
    if "dates" in lower:
        date_column = columns[lower.index("dates")]
        skip = {date_column}
        if columns[0] == "" or columns[0].startswith("Unnamed:"):
            skip.add(columns[0])  # the index column pandas writes
        if "satname" in lower:
            sat = columns[lower.index("satname")]
            skip.add(sat)
            coords["satname"] = ("time", table[sat].astype(str).str.strip().to_numpy(object))
    else:
        if len(columns) < 2:
            raise ValueError("%s: not a table of shoreline positions by date: %s; it has %d "
                             "column" % (path, _EXPECTED, len(columns)))
        date_column = columns[0]
        skip = {date_column}
    times = _dates(path, date_column, table[date_column])
    ids = [c for c in columns if c not in skip]
    if not ids:
        raise ValueError("%s: not a table of shoreline positions by date: %s; it has no "
                         "transect column" % (path, _EXPECTED))
    values = np.empty((len(table), len(ids)))
    for k, c in enumerate(ids):
        column = pd.to_numeric(table[c], errors="coerce")
        text = table[c][column.isna() & table[c].notna()].astype(str).str.strip()
        text = text[text != ""]
        if len(text):
            raise ValueError("%s: not a table of shoreline positions by date: %s; column %r "
                             "holds %r, not a position" % (path, _EXPECTED, c, text.iloc[0]))
        values[:, k] = column.to_numpy(dtype=float)
    order = np.argsort(times, kind="stable")
    coords = {k: (d, v[order]) for k, (d, v) in coords.items()}
    return xr.DataArray(values[order], dims=("time", "transect"),
                        coords={"time": times[order], "transect": ids, **coords},
                        name="shoreline_position",
                        attrs={"long_name": "observed shoreline position along the transect, "
                                            "from its landward end"})


def crossings(x, y, land, sea):
    """Distance from `land` along the segment land -> sea to where the
    polyline (x, y[t, :]) crosses it, for every row t: of the crossings
    the most seaward, NaN when the polyline does not cross the segment."""
    d = np.asarray(sea, dtype=float) - np.asarray(land, dtype=float)
    length = float(np.hypot(*d))
    d = d / length
    n = np.array([-d[1], d[0]])
    px = x[None, :] - land[0]
    py = y - land[1]
    f = px * n[0] + py * n[1]          # signed distance from the transect's line
    g = px * d[0] + py * d[1]          # distance along it
    f0, f1 = f[:, :-1], f[:, 1:]
    cross = (f0 == 0) | (np.sign(f0) != np.sign(f1))
    with np.errstate(invalid="ignore", divide="ignore"):
        w = np.where(f0 == f1, 0.0, f0 / (f0 - f1))
    s = np.where(cross, g[:, :-1] + w * (g[:, 1:] - g[:, :-1]), np.nan)
    inside = np.where((s >= 0) & (s <= length), s, np.nan)
    best = np.full(s.shape[0], np.nan)
    hit = ~np.all(np.isnan(inside), axis=1)
    best[hit] = np.nanmax(inside[hit], axis=1)
    return best


def model_ends(transects, frame):
    """The landward and seaward ends of each transect in the model's
    coordinates (x along the model axis, y seaward of it): a list of
    (land, sea) pairs of arrays. Transects with a CRS are first taken into
    the frame's."""
    from .geo import transects_on_map
    transects = transects_on_map(transects, frame)
    return [(np.array(frame.to_model(t.land_x, t.land_y), dtype=float),
             np.array(frame.to_model(t.sea_x, t.sea_y), dtype=float))
            for _, t in transects.iterrows()]


def at_transects(ds, transects, frame=None):
    """The modelled shoreline's distance from the landward end of each
    transect, where the segment between the transect's two ends crosses
    the shoreline polyline through the cell centres (time x transect): the
    most seaward crossing, NaN where the segment does not reach the
    shoreline. `frame` places the model on the map (by default the frame
    the dataset carries); transects with a CRS are taken into the frame's."""
    frame = frame or Frame.from_dataset(ds)
    x = ds["x"].values
    y = ds["shoreline"].values
    out = np.empty((y.shape[0], len(transects)))
    for k, (land, sea) in enumerate(model_ends(transects, frame)):
        out[:, k] = crossings(x, y, land, sea)
    return xr.DataArray(out, dims=("time", "transect"),
                        coords={"time": ds["time"].values,
                                "transect": [str(i) for i in transects.index]},
                        name="shoreline_position",
                        attrs={"units": ds["shoreline"].attrs.get("units", ""),
                               "long_name": "modelled shoreline position along the transect, "
                                            "from its landward end"})
