"""The records of a run as an xarray.Dataset (CF-1.8).

Both `run` (records handed over in memory) and `open_run` (records read
back from the column files of a console run) build their datasets here,
from the same description: records by kind, each with its dates, hours
from 00:00 of the start date and values, and what the model read and set
up: the grid, units, dates, stations and structures of the run.
"""
import datetime
import glob
import os

import numpy as np
import pandas as pd
import xarray as xr

from ._core import version
from .columns import read_column_file
from .frame import Frame

# Column files by extension: the variable and its place (cell or wall).
SNAPSHOTS = {
    "slo": ("shoreline", "cell"),
    "qtr": ("transport", "wall"),
    "off": ("offshore_contour", "cell"),
    "vcc": ("volume_change", "cell"),
    "vcx": ("volume_change_per_length", "cell"),
    "breaking_height": ("breaking_height", "wall"),
    "breaking_angle": ("breaking_angle", "wall"),
    # Only with the cross-shore response or the sea-level recession on.
    "cross_shore_position": ("cross_shore_position", "cell"),
    "cross_shore_volume": ("cross_shore_volume", "cell"),
    "sea_level_volume": ("sea_level_volume", "cell"),
}
TRANSPORT_VOLUMES = {"mqn": "net", "mqr": "right", "mql": "left"}


def _units(run):
    length, volume, wave = run["length_unit"], run["volume_unit"], run["wave_unit"]
    return {
        "length": length,
        "volume": volume,
        "rate": volume + " year-1",
        "per_length": "%s %s-1" % (volume, length),
        "wave": wave,
    }


def _attributes(u):
    """units, long_name (and standard_name where CF has one) of every variable."""
    return {
        "shoreline": {"units": u["length"], "long_name":
                      "shoreline position seaward of the model x axis"},
        "shoreline_change": {"units": u["length"], "long_name":
                             "shoreline change since the start of the run (seaward positive)"},
        "offshore_contour": {"units": u["length"], "long_name":
                             "offshore contour position seaward of the model x axis"},
        "transport": {"units": u["rate"], "long_name":
                      "net longshore sediment transport rate at the cell wall, "
                      "positive toward increasing x"},
        "volume_change": {"units": u["volume"], "long_name":
                          "sand volume change of the cell since the start of the run"},
        "volume_change_per_length": {"units": u["per_length"], "long_name":
                                     "sand volume change per unit length of shore since the "
                                     "start of the run"},
        "breaking_height": {"units": u["wave"], "long_name":
                            "breaking wave height at the cell wall (last step with waves "
                            "before the record)"},
        "breaking_angle": {"units": "degree", "long_name":
                           "breaking wave angle to the model x axis at the cell wall, positive "
                           "for waves from the side of cell 1 (last step with waves before "
                           "the record)"},
        "cross_shore_position": {"units": u["length"], "long_name":
                                 "cross-shore part of the shoreline position (equilibrium "
                                 "response to the wave energy); the longshore part is the "
                                 "shoreline less this"},
        "cross_shore_volume": {"units": u["volume"], "long_name":
                               "sand exchanged between the beach and the nearshore profile by "
                               "the cross-shore response since the start of the run, onto "
                               "the beach positive"},
        "sea_level_volume": {"units": u["volume"], "long_name":
                             "sand volume change of the cell by the sea-level recession since "
                             "the start of the run"},
        "transport_net": {"units": u["volume"], "long_name":
                          "net longshore transport volume through the wall since the previous "
                          "report, positive toward increasing x"},
        "transport_right": {"units": u["volume"], "long_name":
                            "longshore transport volume toward increasing x since the previous "
                            "report"},
        "transport_left": {"units": u["volume"], "long_name":
                           "longshore transport volume toward decreasing x since the previous "
                           "report"},
        "mean_transport_net": {"units": u["rate"], "long_name":
                               "mean annual net longshore transport over the run"},
        "mean_transport_right": {"units": u["rate"], "long_name":
                                 "mean annual longshore transport toward increasing x"},
        "mean_transport_left": {"units": u["rate"], "long_name":
                                "mean annual longshore transport toward decreasing x"},
        "shoreline_easting": {"units": u["length"], "long_name": "easting of the shoreline",
                              "standard_name": "projection_x_coordinate"},
        "shoreline_northing": {"units": u["length"], "long_name": "northing of the shoreline",
                               "standard_name": "projection_y_coordinate"},
        "regional_contour": {"units": u["length"], "long_name":
                             "regional contour seaward of the model x axis"},
        "seawall": {"units": u["length"], "long_name":
                    "seawall line seaward of the model x axis (missing: no seawall)"},
        "dx": {"units": u["length"], "long_name": "cell width"},
        "groin_x": {"units": u["length"], "long_name": "x of the groin (its cell wall)"},
        "groin_wall": {"units": "1", "long_name": "cell wall of the groin"},
        "groin_tip": {"units": u["length"], "long_name":
                      "groin tip seaward of the model x axis"},
        "groin_permeability": {"units": "1", "long_name": "groin permeability"},
        "groin_diffracting": {"units": "1", "long_name":
                              "1 for a diffracting groin, 0 for a non-diffracting one"},
        "breakwater_x1": {"units": u["length"], "long_name": "x of the first breakwater tip"},
        "breakwater_x2": {"units": u["length"], "long_name": "x of the second breakwater tip"},
        "breakwater_y1": {"units": u["length"], "long_name":
                          "first breakwater tip seaward of the model x axis"},
        "breakwater_y2": {"units": u["length"], "long_name":
                          "second breakwater tip seaward of the model x axis"},
        "inlet_first_cell": {"units": "1", "long_name": "first cell of the inlet"},
        "inlet_last_cell": {"units": "1", "long_name": "last cell of the inlet"},
        "inlet_left_first_cell": {"units": "1", "long_name":
                                  "first cell of the beach left of the inlet that receives its sand"},
        "inlet_left_last_cell": {"units": "1", "long_name":
                                 "last cell of the beach left of the inlet that receives its sand"},
        "inlet_right_first_cell": {"units": "1", "long_name":
                                   "first cell of the beach right of the inlet that receives "
                                   "its sand"},
        "inlet_right_last_cell": {"units": "1", "long_name":
                                  "last cell of the beach right of the inlet that receives its "
                                  "sand"},
        "fill_first_cell": {"units": "1", "long_name": "first cell of the beach fill"},
        "fill_last_cell": {"units": "1", "long_name": "last cell of the beach fill"},
        "fill_start": {"units": "1", "long_name": "start of the beach fill: a date YYYYMMDD, "
                                                  "or a step number below 18000001"},
        "fill_end": {"units": "1", "long_name": "end of the beach fill (excluded): a date "
                                                "YYYYMMDD, or a step number below 18000001"},
        "bypass_first_cell": {"units": "1", "long_name": "first cell of the bypass operation"},
        "bypass_last_cell": {"units": "1", "long_name": "last cell of the bypass operation"},
        "bypass_start": {"units": "1", "long_name": "start of the bypass operation: a date "
                                                    "YYYYMMDD, or a step number below 18000001"},
        "bypass_end": {"units": "1", "long_name": "end of the bypass operation (excluded): a "
                                                  "date YYYYMMDD, or a step number below 18000001"},
        "bypass_rate": {"units": u["volume"] + " hour-1", "long_name":
                        "rate of the bypass operation over its cells, negative removes"},
        "station_cell": {"units": "1", "long_name": "cell of the wave station"},
        "station_depth": {"units": u["length"], "long_name": "water depth of the wave station"},
        "station_file": {"long_name": "wave file of the station, where the run read it"},
        "station_height": {"units": u["wave"], "long_name":
                           "wave height the station's record gave (0: a calm or missing "
                           "record, or one beyond +-90 degrees, which the run takes as no wave)"},
        "station_period": {"units": "s", "long_name": "wave period the station's record gave"},
        "station_angle": {"units": "degree", "long_name":
                          "wave angle the station's record gave, to the model x axis, positive "
                          "for waves from the side of cell 1"},
        "seawardmost_shoreline": {"units": u["length"], "long_name":
                                  "seawardmost shoreline position over every step of the run"},
        "landwardmost_shoreline": {"units": u["length"], "long_name":
                                   "landwardmost shoreline position over every step of the run"},
        "mean_breaking_height": {"units": u["length"], "long_name":
                                 "undiffracted breaking wave height at the cell wall, mean over "
                                 "the run weighted by the step lengths"},
        "mean_breaking_angle": {"units": "degree", "long_name":
                                "undiffracted breaking wave angle to the shoreline at the cell "
                                "wall, mean over the run weighted by the step lengths"},
    }


# The model's calendar has a leap year every fourth year (CF's "julian").
# From 1 March 1900 to 28 February 2100 it agrees with the standard
# calendar, and a run inside that span is dated with numpy datetime64;
# any other run with cftime's DatetimeJulian, labelled "julian".
_AGREE_FIRST = 19000301
_AGREE_LAST = 21000228


def _ymd(d):
    d = int(d)
    return d // 10000, d // 100 % 100, d % 100


def uses_julian(start_date, end_date):
    """True when a run from `start_date` to `end_date` (YYYYMMDD) reaches a
    day on which the model's calendar and the standard one differ."""
    return not (_AGREE_FIRST <= int(start_date) and int(end_date) <= _AGREE_LAST)


def _instant(date, julian, hours=None):
    """The instant of YYYYMMDD `date` (plus `hours`) in the run's calendar."""
    y, m, d = _ymd(date)
    if julian:
        import cftime
        t = cftime.DatetimeJulian(y, m, d)
        return t if hours is None else t + datetime.timedelta(hours=float(hours))
    t = np.datetime64("%04d-%02d-%02d" % (y, m, d), "us")
    if hours is not None:
        t = t + np.timedelta64(int(round(float(hours) * 3.6e9)), "us")
    return t


def _times(dates, hours, start_date, julian):
    """The instants of records: `hours` from 00:00 of the start date (a
    run in memory), or 00:00 of each record's date (the column files)."""
    if hours is not None and len(hours) and np.all(np.asarray(hours) >= 0):
        out = [_instant(start_date, julian, h) for h in hours]
    else:
        out = [_instant(d, julian) for d in dates]
    if julian:
        return np.asarray(out, dtype=object)
    return np.asarray(out, dtype="datetime64[us]").astype("datetime64[ns]")


def model_hours(times):
    """Hours from 2000-01-01 00:00 of instants (datetime64, datetimes or
    cftime dates) read as dates of the model's calendar: the axis on which
    records and dated observations are compared."""
    import cftime
    values = np.atleast_1d(np.asarray(times))
    if np.issubdtype(values.dtype, np.datetime64):
        lo, hi = np.datetime64("1900-03-01"), np.datetime64("2100-03-01")
        if len(values) == 0 or (values.min() >= lo and values.max() < hi):
            return (values - np.datetime64("2000-01-01")) / np.timedelta64(1, "h")
    out = []
    for t in values:
        if isinstance(t, np.datetime64):
            t = pd.Timestamp(t).to_pydatetime()
        t = cftime.DatetimeJulian(t.year, t.month, t.day, t.hour, t.minute, t.second,
                                  t.microsecond)
        out.append(cftime.date2num(t, "hours since 2000-01-01 00:00:00", calendar="julian"))
    return np.asarray(out, dtype=float)


def _text(config_text):
    if config_text is None:
        return ""
    if isinstance(config_text, bytes):
        try:
            return config_text.decode("utf-8")
        except UnicodeDecodeError:
            return config_text.decode("latin-1")
    return config_text


def _structure_data(run, x_wall):
    """The structures, fills, bypass operations and inlets of a run as
    variables."""
    data = {}
    walls = [np.asarray(run["groin_wall"], dtype=int),
             np.asarray(run["diffracting_groin_wall"], dtype=int)]
    tips = [np.asarray(run["groin_tip"], dtype=float),
            np.asarray(run["diffracting_groin_tip"], dtype=float)]
    perm = [np.asarray(run["groin_permeability"], dtype=float),
            np.full(len(walls[1]), np.nan)]
    gw = np.concatenate(walls)
    at_wall = lambda w: x_wall[w - 1] if len(w) else np.zeros(0)
    data["groin_wall"] = (("groin",), gw)
    data["groin_x"] = (("groin",), at_wall(gw))
    data["groin_tip"] = (("groin",), np.concatenate(tips))
    data["groin_permeability"] = (("groin",), np.concatenate(perm))
    data["groin_diffracting"] = (("groin",), np.concatenate(
        [np.zeros(len(walls[0]), dtype=int), np.ones(len(walls[1]), dtype=int)]))
    b1 = np.asarray(run["breakwater_wall1"], dtype=int)
    b2 = np.asarray(run["breakwater_wall2"], dtype=int)
    data["breakwater_x1"] = (("breakwater",), at_wall(b1))
    data["breakwater_x2"] = (("breakwater",), at_wall(b2))
    data["breakwater_y1"] = (("breakwater",), np.asarray(run["breakwater_y1"], dtype=float))
    data["breakwater_y2"] = (("breakwater",), np.asarray(run["breakwater_y2"], dtype=float))
    for name in ("first_cell", "last_cell", "left_first_cell", "left_last_cell",
                 "right_first_cell", "right_last_cell"):
        data["inlet_" + name] = (("inlet",), np.asarray(run["inlet_" + name], dtype=int))
    for kind in ("fill", "bypass"):
        for name in ("first_cell", "last_cell", "start", "end"):
            data["%s_%s" % (kind, name)] = ((kind,), np.asarray(run["%s_%s" % (kind, name)],
                                                                 dtype=int))
    data["bypass_rate"] = (("bypass",), np.asarray(run["bypass_rate"], dtype=float))
    stations = run["stations"]
    data["station_cell"] = (("station",), np.asarray([st["cell"] for st in stations], dtype=int))
    data["station_depth"] = (("station",), np.asarray([st["depth"] for st in stations],
                                                      dtype=float))
    data["station_file"] = (("station",), np.asarray([st["file"] for st in stations],
                                                     dtype=object))
    return data


def build_dataset(records, run, conf, source, overrides=None, warnings=None):
    """The dataset of a run's records (see the module text): `run` the
    description of the run the compiled module hands back, `conf` the
    Configuration the reader took, `overrides` the Overrides read after it,
    `warnings` the texts of the run's warnings (None: not known)."""
    nx = int(run["nx"])
    u = _units(run)
    attrs = _attributes(u)
    x_wall = np.asarray(run["x_wall"], dtype=float)
    x = np.asarray(run["x"], dtype=float)
    julian = uses_julian(run["start_date"], run["end_date"])
    coords = {
        "cell": ("cell", np.arange(1, nx + 1), {"long_name": "cell number"}),
        "wall": ("wall", np.arange(1, nx + 2), {"long_name": "cell wall number (wall i is "
                                                "the left edge of cell i)"}),
        "x": ("cell", x, {"units": u["length"], "long_name": "x of the cell centre along "
                          "the model x axis", "axis": "X"}),
        "x_wall": ("wall", x_wall, {"units": u["length"], "long_name": "x of the cell wall "
                                    "along the model x axis"}),
    }
    slo = records["slo"]
    coords["time"] = ("time", _times(slo["dates"], slo.get("hours"), run["start_date"], julian),
                      {"long_name": "time of the state the record holds",
                       "standard_name": "time", "axis": "T"})
    data = {}
    for kind, (name, place) in SNAPSHOTS.items():
        rec = records.get(kind)
        if rec is None or len(rec["dates"]) != len(slo["dates"]):
            continue
        data[name] = (("time", place), np.asarray(rec["values"], dtype=float))
    y = data["shoreline"][1]
    data["shoreline_change"] = (("time", "cell"), y - y[0])

    # The transport volumes of the reports, then the mean annual transports
    # of the end of the run (their last record).
    mqn = records.get("mqn")
    if mqn is not None and len(mqn["dates"]) > 0:
        n = len(mqn["dates"]) - 1
        hours = mqn.get("hours")
        coords["report_time"] = ("report", _times(mqn["dates"][:n],
                                                  None if hours is None else hours[:n],
                                                  run["start_date"], julian),
                                 {"long_name": "time of the report the volumes run up to"})
        for kind, side in TRANSPORT_VOLUMES.items():
            values = np.asarray(records[kind]["values"], dtype=float)
            data["transport_" + side] = (("report", "wall"), values[:n])
            data["mean_transport_" + side] = (("wall",), values[n])

    # The waves the station records gave the run, at their times.
    waves = records.get("station_wave")
    if waves is not None and len(waves["dates"]) > 0:
        coords["wave_time"] = ("wave_time", _times(waves["dates"], waves["hours"],
                                                   run["start_date"], julian),
                               {"long_name": "time of the wave record"})
        values = np.asarray(waves["values"], dtype=float)
        for k, name in enumerate(("station_height", "station_period", "station_angle")):
            data[name] = (("wave_time", "station"), values[:, k::3])

    frame = Frame(run["x0"], run["y0"], run["azimuth"])
    e, nth = frame.to_map(np.broadcast_to(x, y.shape), y)
    data["shoreline_easting"] = (("time", "cell"), e)
    data["shoreline_northing"] = (("time", "cell"), nth)

    data["dx"] = (("cell",), np.asarray(run["dx"], dtype=float))
    data["regional_contour"] = (("cell",), np.asarray(run["regional_contour"], dtype=float))
    data["seawall"] = (("cell",), np.asarray(run["seawall"], dtype=float))
    # The extremes and means of a whole run (a run in memory only).
    if "seawardmost" in run:
        data["seawardmost_shoreline"] = (("cell",), np.asarray(run["seawardmost"], dtype=float))
        data["landwardmost_shoreline"] = (("cell",), np.asarray(run["landwardmost"], dtype=float))
        data["mean_breaking_height"] = (("wall",), np.asarray(run["mean_breaking_height"],
                                                              dtype=float))
        data["mean_breaking_angle"] = (("wall",), np.asarray(run["mean_breaking_angle"],
                                                             dtype=float))
    data.update(_structure_data(run, x_wall))

    ds = xr.Dataset({k: (v[0], v[1], attrs[k]) for k, v in data.items()}, coords=coords)
    if not julian:
        # Dates on which the model's calendar is the standard one.
        for name in ("time", "report_time", "wave_time"):
            if name in ds.coords:
                ds[name].encoding["calendar"] = "standard"
    text = _text(conf.text)
    if overrides is not None and overrides.lines:
        text = text + ("" if not text or text.endswith("\n") else "\n") + overrides.lines
    ds.attrs = {
        "Conventions": "CF-1.8",
        "title": run["title"],
        "source": "Shoalix %s one-line shoreline change model (%s)" % (version, source),
        "history": "%s %s" % (datetime.datetime.now(datetime.timezone.utc)
                              .strftime("%Y-%m-%dT%H:%M:%SZ"), source),
        "shoalix_version": version,
        "unit_system": "metric" if u["length"] == "m" else "customary",
        "length_unit": u["length"],
        "volume_unit": u["volume"],
        "wave_height_unit": u["wave"],
        "start_date": int(run["start_date"]),
        "end_date": int(run["end_date"]),
        "time_step_hours": float(run["dt"]),
        "record_interval_hours": float(run["dtsave"]),
        "adaptive_time_step": int(bool(run["adaptive"])),
        "frame_x0": frame.x0,
        "frame_y0": frame.y0,
        "frame_azimuth": frame.azimuth,
        "configuration": text,
    }
    if overrides is not None and overrides.replaced:
        ds.attrs["replaced_keys"] = " ".join(overrides.replaced)
    if warnings is not None:
        ds.attrs["warnings"] = "\n".join(warnings)
    return ds


def dataset_of_run(result, conf, overrides=None):
    """The dataset of a finished run of the compiled module."""
    from .running import warning_texts
    return build_dataset(result["records"], result["run"], conf, "shoalix.run", overrides,
                         warning_texts(conf.warnings))


# ---------------------------------------------------------------------------
# open_run: a console run's files


def find_config(print_path):
    """The configuration next to the print file whose PRFILE names it (as
    the model's reader takes PRFILE), or None."""
    from .config import read_config
    folder = os.path.dirname(os.path.abspath(print_path))
    for path in sorted(glob.glob(os.path.join(glob.escape(folder), "*.cfg"))):
        try:
            conf = read_config(path)
        except (OSError, ValueError):
            continue
        for f in conf.files:
            if f["key"] == "PRFILE" and os.path.basename(f["name"]) == os.path.basename(print_path):
                return path
    return None


def set_up(config, workdir=None):
    """The set-up of configuration file `config` (file names relative to
    `workdir`, by default its folder): the Configuration the reader took
    and the description of the run (grid, units, dates, stations,
    structures), without a step. RunError when the set-up stops."""
    from . import _core
    from .config import configuration_of
    from .running import configuration_bytes, raise_for
    path, text = configuration_bytes(config)
    base = os.path.abspath(os.fspath(workdir)) if workdir is not None else os.path.dirname(path)
    result = _core.run(path, text, base, False, "", [], True, None)
    if result["status"] != 0:
        raise_for(result)
    return configuration_of(result["read"], path, text, base), result["run"]


def open_run(prefix, config=None, workdir=None):
    """The files of a console run (prefix: the print file name without .prt,
    or the print file itself) as the dataset `run` returns (without the
    breaking waves and the extremes of the run, which no column file
    holds). The records come from the column files; the grid, units, title,
    frame, stations and structures from the model's own set-up of the
    run's configuration: `config`, or the .cfg next to the print file whose
    PRFILE names it (file names relative to `workdir`, by default the
    configuration's folder)."""
    prefix = os.fspath(prefix)
    if prefix.endswith(".prt"):
        prefix = prefix[:-4]
    records = {}
    for ext in ("slo", "qtr", "off", "vcc", "vcx", "mqn", "mqr", "mql"):
        dates, values = read_column_file(prefix + "." + ext)
        records[ext] = {"dates": dates, "hours": None, "values": values}
    print_path = prefix + ".prt"
    if config is None:
        config = find_config(print_path)
        if config is None:
            raise FileNotFoundError(
                "no configuration beside %s names it as its PRFILE: give the run's "
                "configuration (config=..., or --config)" % print_path)
    conf, run = set_up(config, workdir)
    nx = records["slo"]["values"].shape[1]
    if nx != int(run["nx"]):
        raise ValueError("%s has %d cells, the run of %s %d: not the configuration of this run"
                         % (prefix + ".slo", nx, config, int(run["nx"])))
    return build_dataset(records, run, conf, "shoalix.open_run")
