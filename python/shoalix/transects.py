"""Surveyed transects: reading them, and the modelled shoreline along them.

A transect is given by its landward and seaward map points; a shoreline
position on it is the distance from the landward end (the convention of
the usual satellite-shoreline tables). Transects need not be shore-normal
nor parallel to one another.
"""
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


def _key(name):
    return str(name).strip().lower().replace("_", "").replace(" ", "")


def read_transects(csv):
    """Transects from a table with a header line: an ID column and the map
    coordinates of the landward and seaward ends (ID, Land_x, Land_y, Sea_x,
    Sea_y, as satellite-shoreline tools write them). Returns a DataFrame
    indexed by the IDs (as text) with columns land_x, land_y, sea_x, sea_y."""
    table = pd.read_csv(csv, skipinitialspace=True)
    names = {_key(c): c for c in table.columns}
    out = {}
    for column, aliases in _COLUMNS.items():
        found = [names[_key(a)] for a in (column,) + aliases if _key(a) in names]
        if not found:
            raise ValueError("%s: no %s column (have %s)" % (csv, column, list(table.columns)))
        out[column] = table[found[0]].astype(float).to_numpy()
    id_column = names.get("id", names.get("transect", names.get("name")))
    ids = table[id_column] if id_column is not None else pd.Series(range(1, len(table) + 1))
    frame = pd.DataFrame(out, index=pd.Index(ids.astype(str).str.strip(), name="transect"))
    length = np.hypot(frame.sea_x - frame.land_x, frame.sea_y - frame.land_y)
    if (length <= 0).any():
        raise ValueError("%s: a transect whose two ends coincide" % csv)
    return frame


def read_shorelines(csv):
    """Observed shoreline positions: a table of dates x transects, the first
    column the date, one column per transect (its ID in the header), the
    distance from the landward end. Returns a DataArray (time, transect);
    empty cells are NaN."""
    table = pd.read_csv(csv, skipinitialspace=True)
    times = pd.to_datetime(table.iloc[:, 0].astype(str), utc=False)
    if getattr(times.dt, "tz", None) is not None:
        times = times.dt.tz_convert(None)
    values = table.iloc[:, 1:].apply(pd.to_numeric, errors="coerce").to_numpy(dtype=float)
    ids = [str(c).strip() for c in table.columns[1:]]
    return xr.DataArray(values, dims=("time", "transect"),
                        coords={"time": times.values.astype("datetime64[ns]"), "transect": ids},
                        name="shoreline_position",
                        attrs={"long_name": "observed shoreline position along the transect, "
                                            "from its landward end"})


def crossings(x, y, land, sea):
    """Distance from `land` along the line land -> sea to where the polyline
    (x, y[t, :]) crosses it, for every row t: of the crossings between the
    two ends the most seaward, else the crossing nearest to the ends, NaN
    when the polyline does not reach the line."""
    d = np.asarray(sea, dtype=float) - np.asarray(land, dtype=float)
    length = float(np.hypot(*d))
    d = d / length
    n = np.array([-d[1], d[0]])
    px = x[None, :] - land[0]
    py = y - land[1]
    f = px * n[0] + py * n[1]          # signed distance from the line
    g = px * d[0] + py * d[1]          # distance along it
    f0, f1 = f[:, :-1], f[:, 1:]
    cross = (f0 == 0) | (np.sign(f0) != np.sign(f1))
    with np.errstate(invalid="ignore", divide="ignore"):
        w = np.where(f0 == f1, 0.0, f0 / (f0 - f1))
    s = np.where(cross, g[:, :-1] + w * (g[:, 1:] - g[:, :-1]), np.nan)
    inside = np.where((s >= 0) & (s <= length), s, np.nan)
    best = np.full(s.shape[0], np.nan)
    has_inside = ~np.all(np.isnan(inside), axis=1)
    best[has_inside] = np.nanmax(inside[has_inside], axis=1)
    rest = ~has_inside & ~np.all(np.isnan(s), axis=1)
    if rest.any():
        outside = np.where(np.isnan(s[rest]), np.inf, np.minimum(np.abs(s[rest]),
                                                                np.abs(s[rest] - length)))
        k = np.argmin(outside, axis=1)
        best[rest] = s[rest][np.arange(k.size), k]
    return best


def model_ends(transects, frame):
    """The landward and seaward ends of each transect in the model's
    coordinates (x along the model axis, y seaward of it): a list of
    (land, sea) pairs of arrays."""
    return [(np.array(frame.to_model(t.land_x, t.land_y), dtype=float),
             np.array(frame.to_model(t.sea_x, t.sea_y), dtype=float))
            for _, t in transects.iterrows()]


def at_transects(ds, transects, frame=None):
    """The modelled shoreline's distance from the landward end of each
    transect, where the transect's line crosses the shoreline polyline
    through the cell centres (time x transect). `frame` places the model on
    the map (by default the frame the dataset carries)."""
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
