"""The run on a map: its coordinate reference system and its GIS layers.

The configuration's CRS key (an extension), or the `crs` argument of `run`
and `open_run`, names the coordinate reference system of the map
coordinates: X0, Y0 and the eastings and northings derived from them. The
model keeps it as text; pyproj reads it here. It must be a projected
system whose unit is the run's length unit (metres, or feet for a run in
feet): the model's lengths are laid out on it unchanged.

`to_geodataframe` gives the shorelines of a run's records, its structures
and surveyed transects as lines with their dates and the CRS (GeoPandas);
`write_gis` writes them as a GeoPackage, one layer each (shorelines,
structures, transects), as QGIS opens it, or as GeoJSON.
"""
import numbers
import os
import warnings

import numpy as np
import pandas as pd

LAYERS = ("shorelines", "structures", "transects")


def crs_text(value):
    """The CRS key's text for `value`: an EPSG code (32630 or "EPSG:32630"),
    a WKT (lines joined into one) or any text pyproj reads, or a pyproj CRS;
    None for None. The text is checked with pyproj (ValueError)."""
    if value is None:
        return None
    if isinstance(value, bool):
        raise TypeError("a CRS is an EPSG code, a WKT or a pyproj CRS, not %r" % value)
    if isinstance(value, numbers.Integral):
        text = "EPSG:%d" % int(value)
    elif hasattr(value, "to_wkt"):
        text = value.to_wkt()
    else:
        text = " ".join(str(value).split())
    crs_of(text)
    return text


def _label(text):
    text = str(text)
    return text if len(text) <= 60 else text[:57] + "..."


def crs_of(text, length_unit=None):
    """The pyproj CRS of a CRS text (as the key takes it). ValueError when
    pyproj does not know it, when it is not projected (map coordinates
    here are lengths, not degrees), or, given the run's `length_unit`
    ("m" or "ft"), when its unit is another."""
    from pyproj import CRS
    from pyproj.exceptions import CRSError
    given = str(text).strip()
    try:
        crs = CRS.from_user_input("EPSG:" + given if given.isdigit() else given)
    except CRSError as e:
        raise ValueError("CRS %r is not a coordinate reference system that pyproj knows (%s)"
                         % (_label(given), e)) from None
    if not crs.is_projected:
        raise ValueError("CRS %r (%s) is not a projected system: the map coordinates X0, Y0 and "
                         "the shoreline's eastings and northings are lengths, not degrees; give "
                         "a projected system (a UTM zone, say)" % (_label(given), crs.name))
    if length_unit is not None:
        axis = crs.axis_info[0]
        factor = float(axis.unit_conversion_factor)
        fits = abs(factor - 1.0) < 1e-9 if length_unit == "m" else abs(factor - 0.3048) < 1e-5
        if not fits:
            raise ValueError("CRS %r (%s) measures in %s, the run in %s: give a system in %s"
                             % (_label(given), crs.name, axis.unit_name, length_unit,
                                "metres" if length_unit == "m" else "feet"))
    return crs


def as_crs(value):
    """The pyproj CRS of a pyproj CRS, an EPSG code (32630, "32630",
    "EPSG:32630") or any text pyproj reads; of any kind (the CRS of
    transects may be geographic)."""
    from pyproj import CRS
    if isinstance(value, CRS):
        return value
    if isinstance(value, numbers.Integral) or str(value).strip().isdigit():
        value = "EPSG:%d" % int(value)
    return CRS.from_user_input(value)


def grid_mapping_attributes(crs, long_name):
    """The attributes of a CF grid mapping variable of `crs` as pyproj
    builds them (grid_mapping_name and its parameters, crs_wkt)."""
    with warnings.catch_warnings():
        # pyproj warns of a system CF has no grid_mapping_name for; its
        # crs_wkt still describes it.
        warnings.simplefilter("ignore")
        attrs = crs.to_cf()
    attrs = {k: v for k, v in attrs.items() if v is not None}
    attrs["long_name"] = long_name
    return attrs


def geographic(crs, easting, northing):
    """(longitude, latitude) in degrees, in the CRS's own geographic system,
    of map points; arrays in, arrays out."""
    from pyproj import Transformer
    to_degrees = Transformer.from_crs(crs, crs.geodetic_crs, always_xy=True)
    lon, lat = to_degrees.transform(np.asarray(easting, dtype=float),
                                    np.asarray(northing, dtype=float))
    return np.asarray(lon), np.asarray(lat)


def transects_on_map(transects, frame):
    """Transects (as `read_transects` gives them) in the map coordinates of
    `frame`: taken from their own CRS into the frame's when both have one.
    Transects without a CRS are taken as they stand; so are transects with
    a projected CRS on a run without one (with a warning), while transects
    in degrees need the run's CRS (ValueError)."""
    own = transects.attrs.get("crs")
    if own is None:
        return transects
    own = as_crs(own)
    if frame.crs is None:
        if not own.is_projected:
            raise ValueError("the transects are in %s (degrees): place the run with a CRS (the "
                             "CRS key, or crs=...) to take them onto its map" % own.name)
        from .running import ShoalixWarning
        warnings.warn(ShoalixWarning("the run has no CRS: the transects' coordinates (%s) are "
                                     "taken as its map coordinates" % own.name), stacklevel=3)
        return transects
    target = crs_of(frame.crs)
    if own == target:
        return transects
    from pyproj import Transformer
    move = Transformer.from_crs(own, target, always_xy=True)
    out = transects.copy()
    out["land_x"], out["land_y"] = move.transform(transects["land_x"].to_numpy(float),
                                                  transects["land_y"].to_numpy(float))
    out["sea_x"], out["sea_y"] = move.transform(transects["sea_x"].to_numpy(float),
                                                transects["sea_y"].to_numpy(float))
    out.attrs = dict(transects.attrs, crs=target)
    return out


# ---------------------------------------------------------------------------
# GIS layers


def record_indices(ds, time=None):
    """The record numbers (0-based) that `time` chooses: None every record;
    an integer a record number (negative from the end); a date (text,
    datetime64, datetime or cftime date) the record nearest to it, within
    the run; or a list of these."""
    from .dataset import model_hours
    n = ds.sizes["time"]
    if time is None:
        return list(range(n))
    items = list(time) if isinstance(time, (list, tuple, np.ndarray, pd.Index)) else [time]
    hours = model_hours(ds["time"].values)
    out = []
    for t in items:
        if isinstance(t, (numbers.Integral, np.integer)) and not isinstance(t, bool):
            if not -n <= int(t) < n:
                raise ValueError("record %d: the run has %d records" % (int(t), n))
            out.append(int(t) % n)
            continue
        at = float(model_hours(pd.Timestamp(t).to_datetime64() if isinstance(t, str) else t)[0])
        if not hours[0] - 1e-6 <= at <= hours[-1] + 1e-6:
            raise ValueError("%s lies outside the run's records (%s to %s)"
                             % (t, _iso(ds["time"].values[0]), _iso(ds["time"].values[-1])))
        out.append(int(np.argmin(np.abs(hours - at))))
    return out


def _iso(t):
    if isinstance(t, np.datetime64):
        return str(t.astype("datetime64[s]")).replace("T", " ")
    return t.isoformat(sep=" ")[:19]


def _dataset_crs(ds, crs):
    """The CRS of the dataset's map coordinates: its own (the CRS key), or
    `crs` for a dataset that has none; None when neither is known."""
    from .frame import Frame
    own = Frame.from_dataset(ds).crs
    if own is None:
        return None if crs is None else crs_of(crs_text(crs), ds.attrs.get("length_unit"))
    own = crs_of(own)
    if crs is not None and as_crs(crs_text(crs)) != own:
        raise ValueError("the run's map coordinates are in %s, not %s: reproject the result "
                         "(GeoDataFrame.to_crs)" % (own.name, as_crs(crs_text(crs)).name))
    return own


def to_geodataframe(ds, time=None, transects=None, crs=None):
    """The run on a map as a GeoDataFrame of lines, one row a feature:

    - layer "shorelines": the shoreline of each record `time` chooses (all
      by default; see `record_indices`) through the cell centres, with its
      record number and time;
    - layer "structures": the groins (from the model's x axis, which their
      tips are measured from, to the tip), the detached breakwaters (tip to
      tip) and the seawall line as the run set it up;
    - layer "transects" (given `transects`, as `read_transects` gives them):
      each transect from its landward to its seaward end.

    Columns: layer, kind, name, record, time (the instant; ISO text for a
    run dated in the julian calendar), geometry. The CRS is the run's (the
    CRS key), or `crs` for a dataset without one; without either the frame
    has none (a warning)."""
    import geopandas as gpd
    from shapely.geometry import LineString
    from .frame import Frame
    from .plot import structure_shapes
    frame = Frame.from_dataset(ds)
    target = _dataset_crs(ds, crs)
    if target is None:
        from .running import ShoalixWarning
        warnings.warn(ShoalixWarning("the run has no CRS (the CRS key): its lines carry none"),
                      stacklevel=2)
    rows = []

    def add(layer, kind, name, x, y, record=None, when=None, model=True):
        e, n = frame.to_map(x, y) if model else (np.asarray(x, float), np.asarray(y, float))
        ok = np.isfinite(e) & np.isfinite(n)
        if ok.sum() >= 2:
            rows.append({"layer": layer, "kind": kind, "name": name, "record": record,
                         "time": when, "geometry": LineString(np.column_stack([e[ok], n[ok]]))})

    times = ds["time"].values
    julian = not np.issubdtype(times.dtype, np.datetime64)
    x = ds["x"].values
    for k in record_indices(ds, time):
        when = times[k].isoformat() if julian else pd.Timestamp(times[k])
        add("shorelines", "shoreline", "shoreline %s" % _iso(times[k]), x,
            ds["shoreline"].values[k], record=k, when=when)
    for s in structure_shapes(ds):
        if s.geometry == "stem":
            add("structures", s.kind, s.label, [s.x[0], s.x[0]], [0.0, s.y[0]])
        elif s.geometry == "line":
            add("structures", s.kind, s.label, s.x, s.y)
    if transects is not None:
        on_map = transects_on_map(transects, Frame(frame.x0, frame.y0, frame.azimuth,
                                                   None if target is None else target.to_wkt()))
        for name, t in on_map.iterrows():
            add("transects", "transect", str(name), [t.land_x, t.sea_x], [t.land_y, t.sea_y],
                model=False)
    columns = ["layer", "kind", "name", "record", "time", "geometry"]
    table = pd.DataFrame(rows, columns=columns)
    table["record"] = table["record"].astype("Int64")
    if not julian:
        table["time"] = pd.to_datetime(table["time"])
    return gpd.GeoDataFrame(table, geometry="geometry", crs=target)


def write_gis(ds, path, time=None, transects=None, crs=None):
    """Writes `to_geodataframe(ds, time, transects, crs)` to `path`: a
    GeoPackage (.gpkg) with one layer each for shorelines, structures and
    transects (the layers that have lines), or GeoJSON (.geojson, .json),
    every line in one file with its layer as a column. An existing file is
    replaced. Returns {layer: number of lines}."""
    path = os.fspath(path)
    ext = os.path.splitext(path)[1].lower()
    if ext not in (".gpkg", ".geojson", ".json"):
        raise ValueError("%s: write a GeoPackage (.gpkg) or GeoJSON (.geojson)" % path)
    gdf = to_geodataframe(ds, time, transects, crs)
    if os.path.exists(path):
        os.remove(path)
    counts = {layer: int((gdf["layer"] == layer).sum()) for layer in LAYERS}
    if ext == ".gpkg":
        for layer in LAYERS:
            part = gdf[gdf["layer"] == layer].drop(columns="layer")
            if part.empty:
                continue
            part = part[[c for c in part.columns if c == "geometry" or part[c].notna().any()]]
            _plain(part).to_file(path, layer=layer, driver="GPKG")
    else:
        _plain(gdf).to_file(path, driver="GeoJSON")
    return {layer: n for layer, n in counts.items() if n}


def _plain(gdf):
    """The table with its record numbers as a float column (the file
    drivers take no nullable integers; missing ones are empty)."""
    out = gdf.copy()
    if "record" in out:
        out["record"] = out["record"].astype("float64")
        if out["record"].notna().all():
            out["record"] = out["record"].astype("int64")
    return out
