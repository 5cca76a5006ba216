#!/usr/bin/python3
"""Plot the column files of a Shoalix run.

Usage:
    plot_run.py PREFIX OUTDIR [--dx DX] [--x0 X0] [--cfg FILE] [--units U]

PREFIX names the column files without their ending, e.g. out/example/curved_coast
for out/example/curved_coast.slo, .qtr, ... (a trailing '.' or '.prt' is
accepted as well).  Writes into OUTDIR:

  shoreline.png  initial and final shoreline, a few intermediate snapshots
                 and the seaward / landward envelopes over all records, and
                 below it the change from the initial shoreline
  transport.png  net longshore transport along the coast: the last
                 snapshot (qtr), the mean over the snapshots, and the mean
                 annual net, right and left transports of the whole run
                 (last mqn / mqr / mql record) when present
  timestack.png  shoreline change from the first record, alongshore
                 position against time
  volume.png     total volume change of the grid against time (vcc),
                 when the vcc file is present

Column file layout: one header line, then one record per line, an 8-column
date (YYYYMMDD) followed by fixed-width value fields without separators,
14 columns for slo, off, vcc, vcx and 16 columns for qtr, mqn, mqr, mql.
A field of asterisks (value too large for its field) is read as NaN.

The x axis is the alongshore distance when the cell width is known (--dx,
or DX read from the configuration given with --cfg), else the cell number.
Cell values are drawn at cell centres, wall values (qtr, mq*) at the cell
walls; wall i is the left edge of cell i.

Needs matplotlib and numpy (Debian package python3-matplotlib); uses the
Agg backend, so no display is needed.
"""

import argparse
import datetime as dt
import math
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.dates as mdates  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

FIELD_WIDTH = {
    "slo": 14, "off": 14, "vcc": 14, "vcx": 14,
    "qtr": 16, "mqn": 16, "mqr": 16, "mql": 16,
}
DATE_WIDTH = 8


class ColumnFile:
    """Header text, record dates (ints) and a records x values array."""

    def __init__(self, header, dates, values):
        self.header = header
        self.dates = dates
        self.values = values

    def __len__(self):
        return len(self.dates)


def parse_field(text):
    s = text.strip()
    if not s or "*" in s:
        return math.nan
    try:
        return float(s)
    except ValueError:
        return math.nan


def parse_record(line, width):
    """Split one record line into (date, [values])."""
    line = line.rstrip("\r\n")
    date_text = line[:DATE_WIDTH].strip()
    try:
        date = int(date_text)
    except ValueError:
        date = None
    body = line[DATE_WIDTH:]
    n = (len(body) + width - 1) // width
    values = [parse_field(body[k * width:(k + 1) * width]) for k in range(n)]
    return date, values


def read_column_file(path, width=None):
    """Read a column file; `width` defaults from the file's ending."""
    if width is None:
        width = FIELD_WIDTH[os.path.splitext(path)[1].lstrip(".").lower()]
    with open(path) as f:
        lines = f.readlines()
    header = lines[0].strip() if lines else ""
    dates, rows = [], []
    for line in lines[1:]:
        if not line.strip():
            continue
        date, values = parse_record(line, width)
        dates.append(date)
        rows.append(values)
    ncol = max((len(r) for r in rows), default=0)
    arr = np.full((len(rows), ncol), np.nan)
    for k, r in enumerate(rows):
        arr[k, :len(r)] = r
    return ColumnFile(header, dates, arr)


def read_config(path):
    """The few keys the plots use: DX, X0, GENUNITS, TITLE."""
    out = {}
    with open(path) as f:
        for line in f:
            key, sep, value = line.partition(":")
            if not sep or not value.strip():
                continue
            key = key.rstrip().upper()
            value = value.strip()
            if key in ("DX", "X0"):
                try:
                    out[key] = float(value.replace(",", " ").split()[0])
                except ValueError:
                    pass
            elif key == "GENUNITS":
                out[key] = "ft" if value.lower().lstrip()[1:3] == "ft" else "m"
            elif key == "TITLE":
                out[key] = value[:64]
    return out


def to_datetime(date):
    if date is None:
        return None
    try:
        return dt.datetime.strptime("%08d" % date, "%Y%m%d")
    except ValueError:
        return None


def record_times(dates):
    """Datetimes of the records (equal dates spread by an hour so the
    axis stays increasing), or None when some date is not a calendar date."""
    times = [to_datetime(d) for d in dates]
    if any(t is None for t in times):
        return None
    out = []
    for t in times:
        if out and t <= out[-1]:
            t = out[-1] + dt.timedelta(hours=1)
        out.append(t)
    return out


def date_label(date):
    t = to_datetime(date)
    return t.strftime("%Y-%m-%d") if t else str(date)


class Axis:
    """Alongshore coordinates of cells and walls."""

    def __init__(self, dx, x0, units):
        self.dx = dx
        self.x0 = x0
        self.units = units

    def cells(self, n):
        i = np.arange(1, n + 1, dtype=float)
        return self.x0 + (i - 0.5) * self.dx if self.dx else i

    def walls(self, n):
        i = np.arange(1, n + 1, dtype=float)
        return self.x0 + (i - 1.0) * self.dx if self.dx else i - 0.5

    @property
    def label(self):
        if self.dx:
            return "alongshore distance (%s)" % self.units
        return "cell number"


def pick_snapshots(n, count=4):
    """Indices of up to `count` records evenly spread strictly between the
    first and the last one."""
    if n <= 2:
        return []
    idx = np.linspace(0, n - 1, count + 2)[1:-1]
    return sorted(set(int(round(i)) for i in idx) - {0, n - 1})


def plot_shoreline(slo, axis, outdir, title):
    y = slo.values
    x = axis.cells(y.shape[1])
    first, last = y[0], y[-1]
    with np.errstate(all="ignore"):
        ymax = np.nanmax(y, axis=0)
        ymin = np.nanmin(y, axis=0)

    fig, (ax, ax2) = plt.subplots(2, 1, figsize=(11, 7.5), sharex=True,
                                  gridspec_kw={"height_ratios": [3, 2]})
    ax.fill_between(x, ymin, ymax, color="0.85", label="envelope (landward to seaward)")
    ax.plot(x, ymax, color="0.55", lw=0.8)
    ax.plot(x, ymin, color="0.55", lw=0.8)
    snaps = pick_snapshots(len(slo))
    cmap = plt.get_cmap("viridis")
    for k, j in enumerate(snaps):
        ax.plot(x, y[j], color=cmap((k + 1) / (len(snaps) + 1)), lw=1.0,
                label=date_label(slo.dates[j]))
    ax.plot(x, first, color="k", lw=1.6, ls="--", label="initial " + date_label(slo.dates[0]))
    ax.plot(x, last, color="tab:red", lw=1.8, label="final " + date_label(slo.dates[-1]))
    ax.set_ylabel("shoreline position (%s)" % axis.units)
    ax.set_title(title or "Shoreline position")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8, ncol=2, loc="best")

    ax2.axhline(0.0, color="k", lw=0.6)
    ax2.fill_between(x, ymin - first, ymax - first, color="0.85", label="envelope")
    for k, j in enumerate(snaps):
        ax2.plot(x, y[j] - first, color=cmap((k + 1) / (len(snaps) + 1)), lw=1.0)
    ax2.plot(x, last - first, color="tab:red", lw=1.8, label="final")
    ax2.set_ylabel("change from initial (%s)" % axis.units)
    ax2.set_xlabel(axis.label)
    ax2.grid(alpha=0.3)
    ax2.legend(fontsize=8, loc="best")
    fig.tight_layout()
    path = os.path.join(outdir, "shoreline.png")
    fig.savefig(path, dpi=120)
    plt.close(fig)
    return path


def plot_transport(qtr, mq, axis, outdir, title, volunit):
    fig, ax = plt.subplots(figsize=(11, 5))
    ax.axhline(0.0, color="k", lw=0.6)
    if qtr is not None and len(qtr):
        x = axis.walls(qtr.values.shape[1])
        if len(qtr) > 1:
            # the first record holds the rates as initialised, not computed ones
            with np.errstate(all="ignore"):
                mean = np.nanmean(qtr.values[1:], axis=0)
            ax.plot(x, mean, color="tab:blue", lw=1.6,
                    label="mean of %d snapshots (qtr)" % (len(qtr) - 1))
        ax.plot(x, qtr.values[-1], color="tab:blue", lw=0.8, alpha=0.6,
                label="last snapshot %s (qtr)" % date_label(qtr.dates[-1]))
    styles = {"mqn": ("k", 2.0, "mean annual net, whole run (mqn)"),
              "mqr": ("tab:green", 1.0, "mean annual to the right (mqr)"),
              "mql": ("tab:orange", 1.0, "mean annual to the left (mql)")}
    for ext in ("mqn", "mqr", "mql"):
        cf = mq.get(ext)
        if cf is None or not len(cf):
            continue
        color, lw, label = styles[ext]
        ax.plot(axis.walls(cf.values.shape[1]), cf.values[-1], color=color, lw=lw, label=label)
    ax.set_xlabel(axis.label)
    ax.set_ylabel("transport (%s per year, + toward higher cells)" % volunit)
    ax.set_title(title or "Net longshore transport")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8, loc="best")
    fig.tight_layout()
    path = os.path.join(outdir, "transport.png")
    fig.savefig(path, dpi=120)
    plt.close(fig)
    return path


def plot_timestack(slo, axis, outdir, title):
    change = slo.values - slo.values[0]
    x = axis.cells(change.shape[1])
    times = record_times(slo.dates)
    with np.errstate(all="ignore"):
        vmax = np.nanmax(np.abs(change)) if np.isfinite(change).any() else 0.0
    if not vmax > 0.0:
        vmax = 1.0
    fig, ax = plt.subplots(figsize=(11, 6))
    yvals = mdates.date2num(times) if times else np.arange(len(slo))
    mesh = ax.pcolormesh(x, yvals, change, cmap="RdBu", vmin=-vmax, vmax=vmax,
                         shading="nearest")
    if times:
        ax.yaxis_date()
        ax.set_ylabel("date")
    else:
        ax.set_ylabel("record")
    cb = fig.colorbar(mesh, ax=ax)
    cb.set_label("shoreline change from first record (%s)\n+ seaward (blue), - landward (red)"
                 % axis.units)
    ax.set_xlabel(axis.label)
    ax.set_title(title or "Shoreline change")
    fig.tight_layout()
    path = os.path.join(outdir, "timestack.png")
    fig.savefig(path, dpi=120)
    plt.close(fig)
    return path


def plot_volume(vcc, outdir, title, volunit):
    total = np.nansum(vcc.values, axis=1)
    times = record_times(vcc.dates)
    fig, ax = plt.subplots(figsize=(11, 4))
    ax.axhline(0.0, color="k", lw=0.6)
    ax.plot(times if times else np.arange(len(vcc)), total, color="tab:purple", marker=".")
    ax.set_xlabel("date" if times else "record")
    ax.set_ylabel("total volume change (%s)" % volunit)
    ax.set_title(title or "Volume change of the whole grid")
    ax.grid(alpha=0.3)
    fig.tight_layout()
    path = os.path.join(outdir, "volume.png")
    fig.savefig(path, dpi=120)
    plt.close(fig)
    return path


def normalise_prefix(prefix):
    for tail in (".prt", ".PRT", "."):
        if prefix.endswith(tail):
            return prefix[:-len(tail)]
    return prefix


def main(argv=None):
    ap = argparse.ArgumentParser(description="Plot the column files of a Shoalix run.")
    ap.add_argument("prefix", help="column file prefix, e.g. out/example/curved_coast")
    ap.add_argument("outdir", help="folder for the PNG files (created if needed)")
    ap.add_argument("--dx", type=float, help="uniform cell width (length unit)")
    ap.add_argument("--x0", type=float, help="x of the left edge of cell 1")
    ap.add_argument("--cfg", help="configuration file to take DX, X0, GENUNITS, TITLE from")
    ap.add_argument("--units", help="length unit label (default m, or from --cfg)")
    ap.add_argument("--title", help="title prefix for the plots")
    args = ap.parse_args(argv)

    cfg = read_config(args.cfg) if args.cfg else {}
    dx = args.dx if args.dx is not None else cfg.get("DX")
    if dx is not None and dx <= 0.0:      # -1 means variable widths: use cell numbers
        dx = None
    x0 = args.x0 if args.x0 is not None else cfg.get("X0", 0.0)
    units = args.units or cfg.get("GENUNITS", "m")
    volunit = "cubic yards" if units == "ft" else "m³"
    run_title = args.title or cfg.get("TITLE")

    prefix = normalise_prefix(args.prefix)
    files = {}
    for ext in FIELD_WIDTH:
        path = prefix + "." + ext
        if os.path.exists(path):
            files[ext] = read_column_file(path, FIELD_WIDTH[ext])
    if "slo" not in files or not len(files["slo"]):
        print("plot_run: no shoreline records in %s.slo" % prefix, file=sys.stderr)
        return 1

    os.makedirs(args.outdir, exist_ok=True)
    axis = Axis(dx, x0 if dx else 0.0, units)

    def t(what):
        return "%s - %s" % (run_title, what) if run_title else what

    written = [plot_shoreline(files["slo"], axis, args.outdir, t("shoreline position")),
               plot_transport(files.get("qtr"), files, axis, args.outdir,
                              t("net longshore transport"), volunit),
               plot_timestack(files["slo"], axis, args.outdir, t("shoreline change"))]
    if "vcc" in files and len(files["vcc"]):
        written.append(plot_volume(files["vcc"], args.outdir,
                                   t("volume change of the whole grid"), volunit))
    for path in written:
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
