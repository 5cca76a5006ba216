"""Figures of a run, from its dataset.

    figs = shoalix.plot.figures(ds)          # {file name: matplotlib Figure}
    shoalix.plot.save(ds, "plots/")          # the same written as PNG files

    python3 -m shoalix plot CASE.cfg OUTDIR     (a run in memory)
    python3 -m shoalix plot PREFIX OUTDIR       (the files of a console run)
    python3 -m shoalix plot RUN.nc OUTDIR       (a dataset written by to_netcdf)

The dataset of `shoalix.run` or `shoalix.open_run` holds everything the
figures draw: the records, and what the model read and set up (grid,
units, dates, stations, structures). A dataset read from a console run's
files holds no breaking waves, station waves or extremes over every step
(no file has them): those figures are skipped, or drawn from the records,
with a note.

  shoreline.png  plan view: initial and final shoreline, the shoreline at
                 each anniversary of the start date (the records nearest
                 to them), the seawardmost and landwardmost positions, the
                 regional contour, the structures, which way is seaward;
                 below it the change from the initial shoreline
  transport.png  mean annual net, right and left transports of the whole run
                 and the net transport of each year
  timestack.png  shoreline change from the start, alongshore position
                 against time
  volume.png     total volume change of the grid against time
  waves.png      the waves the stations' records gave the run: height,
                 period and angle against time, and a histogram of the
                 angles by height class
  breaking.png   breaking wave height and angle along the coast: mean over
                 the run and the last record
"""

import collections
import datetime
import math
import os

import numpy as np

VOLUME_UNIT = {"m3": "m³", "yd3": "yd³"}


def _pyplot():
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    return plt


# ----------------------------------------------------------------------------
# Dates: the model's calendar (see shoalix.dataset), as day numbers

def _day_number(y, m, d):
    """Days from 2000-01-01 of a date of the model's calendar."""
    from .dataset import model_hours
    import cftime
    return float(model_hours(cftime.DatetimeJulian(y, m, d))[0]) / 24.0


def record_days(times):
    """Days from 2000-01-01 (with fractions) of record instants."""
    from .dataset import model_hours
    return model_hours(times) / 24.0


def iso(day):
    """YYYY-MM-DD of a day number of the model's calendar."""
    import cftime
    t = cftime.num2date(day, "days since 2000-01-01", calendar="julian")
    return "%04d-%02d-%02d" % (t.year, t.month, t.day)


def _ymd(date):
    date = int(date)
    return date // 10000, date // 100 % 100, date % 100


def add_years(start, years):
    """Day number of the same month and day `years` after YYYYMMDD `start`;
    29 February falls back to the 28th in a year without one."""
    y, m, d = _ymd(start)
    if m == 2 and d == 29 and (y + years) % 4 != 0:
        d = 28
    return _day_number(y + years, m, d)


def anniversaries(start, end_day):
    """(k, day) of the k-th anniversary of YYYYMMDD `start` for every one up
    to day `end_day`."""
    out, k = [], 1
    while add_years(start, k) <= end_day:
        out.append((k, add_years(start, k)))
        k += 1
    return out


def nearest_record(days, target, within_days=183):
    """Index of the record nearest to day `target` (ties go to the later
    record), or None when no record lies within `within_days` of it."""
    best = None
    for k, d in enumerate(days):
        gap = abs(math.floor(d) - target)
        if gap <= within_days and (best is None or gap <= best[0]):
            best = (gap, k)
    return None if best is None else best[1]


def thin_out(items, limit):
    """At most `limit` items, evenly spread, always keeping the last."""
    if len(items) <= limit:
        return list(items)
    step = math.ceil(len(items) / limit)
    kept = items[len(items) - 1::-step][::-1]
    return kept[-limit:]


def yearly_records(days, start, end_day, limit=8):
    """[(k, anniversary day, index)] of the records nearest to each
    anniversary of YYYYMMDD `start` up to day `end_day`, leaving out the
    first and the last record (drawn as initial and final) and
    anniversaries without a record near them."""
    out = []
    last = len(days) - 1
    for k, day in anniversaries(start, end_day):
        idx = nearest_record(days, day)
        if idx is not None and 0 < idx < last and all(idx != o[2] for o in out):
            out.append((k, day, idx))
    return thin_out(out, limit)


def year_records(days, start):
    """Indices of the transport reports that hold one year's volumes: those
    at an anniversary of YYYYMMDD `start` (within two days); a later one of
    the same year wins."""
    out = {}
    first = _day_number(*_ymd(start))
    for k, d in enumerate(days):
        years = round((d - first) / 365.25)
        if years >= 1 and abs(math.floor(d) - add_years(start, years)) <= 2:
            out[years] = k
    return [(y, out[y]) for y in sorted(out)]


def _mpl_days(days):
    """Matplotlib date numbers (days since 1970-01-01) of day numbers."""
    return np.asarray(days, dtype=float) + (datetime.date(2000, 1, 1)
                                            - datetime.date(1970, 1, 1)).days


# ----------------------------------------------------------------------------
# Structures
#
# Each kind of structure is built from the dataset's variables into shapes
# with one of three geometries, which the plots know how to draw:
#   "line"  a line in plan at its distance from the x axis (seawalls,
#           breakwaters);
#   "stem"  a groin: a line from the baseline at the bottom of the plan view
#           up to its tip at a wall;
#   "span"  a stretch of coast (fills, bypass ranges, inlets).

Shape = collections.namedtuple("Shape", "kind geometry x y label")


class Axis:
    """Alongshore coordinates of walls (the left edges of the cells) and
    cell centres, from the x of the walls."""

    def __init__(self, x_wall, units):
        self.edges = np.asarray(x_wall, dtype=float)
        self.units = units

    def wall(self, i):
        """x of wall i (1-based), the left edge of cell i."""
        i = min(max(int(i), 1), len(self.edges))
        return self.edges[i - 1]

    def cell(self, i):
        """x of the centre of cell i (1-based)."""
        return 0.5 * (self.wall(i) + self.wall(i + 1))

    def cells(self, n):
        return np.array([self.cell(i) for i in range(1, n + 1)])

    def walls(self, n):
        return np.array([self.wall(i) for i in range(1, n + 1)])

    @property
    def label(self):
        return "alongshore distance x (%s)" % self.units


def _values(ds, name):
    return ds[name].values if name in ds else np.zeros(0)


def seawall_shapes(ds, axis):
    """The seawall line as the run set it up, one line for every stretch of
    cells that have one."""
    y = _values(ds, "seawall")
    out, k = [], 0
    while k < len(y):
        if not np.isfinite(y[k]):
            k += 1
            continue
        first = k
        while k < len(y) and np.isfinite(y[k]):
            k += 1
        cells = np.arange(first + 1, k + 1)
        out.append(Shape("seawall", "line", np.array([axis.cell(i) for i in cells]),
                         y[first:k], "seawall, cells %d-%d" % (cells[0], cells[-1])))
    return out


def groin_shapes(ds, axis):
    """Each groin at its wall; diffracting ones are a kind of their own."""
    walls, tips = _values(ds, "groin_wall"), _values(ds, "groin_tip")
    diffracting = _values(ds, "groin_diffracting")
    return [Shape("diffracting groin" if diffracting[k] else "groin", "stem",
                  np.array([axis.wall(int(w))]), np.array([tips[k]]),
                  "groin at wall %d" % int(w)) for k, w in enumerate(walls)]


def breakwater_shapes(ds, axis):
    """Each breakwater from its first to its second tip."""
    x1, x2 = _values(ds, "breakwater_x1"), _values(ds, "breakwater_x2")
    y1, y2 = _values(ds, "breakwater_y1"), _values(ds, "breakwater_y2")
    return [Shape("breakwater", "line", np.array([x1[k], x2[k]]), np.array([y1[k], y2[k]]),
                  "breakwater, x %g-%g" % (x1[k], x2[k])) for k in range(len(x1))]


def schedule_text(value):
    """A schedule entry: a date, or a time-step number below 18000001."""
    value = int(value)
    if value < 18000001:
        return "step %d" % value
    y, m, d = _ymd(value)
    return "%04d-%02d-%02d" % (y, m, d)


def fill_shapes(ds, axis):
    first, last = _values(ds, "fill_first_cell"), _values(ds, "fill_last_cell")
    start, end = _values(ds, "fill_start"), _values(ds, "fill_end")
    return [Shape("fill", "span", np.array([axis.wall(a), axis.wall(b + 1)]), None,
                  "fill, %s to %s" % (schedule_text(s), schedule_text(e)))
            for a, b, s, e in zip(first, last, start, end)]


def bypass_shapes(ds, axis, volume_unit):
    """Each operation's cells, with its rate as given (a removal is a kind of
    its own, drawn in another colour) and its period."""
    unit = "cy/h" if volume_unit == "yd3" else "m3/h"
    out = []
    for a, b, s, e, rate in zip(_values(ds, "bypass_first_cell"), _values(ds, "bypass_last_cell"),
                                _values(ds, "bypass_start"), _values(ds, "bypass_end"),
                                _values(ds, "bypass_rate")):
        kind = "bypass removal" if rate < 0 else "bypass"
        out.append(Shape(kind, "span", np.array([axis.wall(a), axis.wall(b + 1)]), None,
                         "%s %g %s, %s to %s" % (kind, rate, unit, schedule_text(s),
                                                 schedule_text(e))))
    return out


def inlet_shapes(ds, axis):
    """Each inlet's cells, and the beach cells on either side that receive
    the sand it releases."""
    out = []
    for k, (a, b) in enumerate(zip(_values(ds, "inlet_first_cell"),
                                   _values(ds, "inlet_last_cell"))):
        out.append(Shape("inlet", "span", np.array([axis.wall(a), axis.wall(b + 1)]), None,
                         "inlet %d" % (k + 1)))
        for side in ("left", "right"):
            c1 = _values(ds, "inlet_%s_first_cell" % side)
            c2 = _values(ds, "inlet_%s_last_cell" % side)
            if k < len(c1) and 1 <= c1[k] <= c2[k]:
                out.append(Shape("inlet release", "span",
                                 np.array([axis.wall(c1[k]), axis.wall(c2[k] + 1)]), None,
                                 "release %d" % (k + 1)))
    return out


STRUCTURE_STYLE = {
    "seawall": {"color": "0.15", "lw": 2.2, "legend": "seawall"},
    "groin": {"color": "saddlebrown", "lw": 2.4, "legend": "groin (to its tip)"},
    # diffracting groins: waves bend into their lee; drawn hatched in orange
    "diffracting groin": {"color": "darkorange", "lw": 2.4, "ls": (0, (3, 1.5)),
                          "legend": "diffracting groin (to its tip)"},
    "breakwater": {"color": "midnightblue", "lw": 3.2, "legend": "detached breakwater"},
    "fill": {"color": "gold", "alpha": 0.25, "legend": "beach fill placement"},
    # bypass labels stand at the foot of the view, clear of the fills'
    "bypass": {"color": "mediumseagreen", "alpha": 0.25, "legend": "bypass placement",
               "label_at": "bottom"},
    "bypass removal": {"color": "orangered", "alpha": 0.2, "legend": "bypass removal",
                       "label_at": "bottom"},
    "inlet": {"color": "royalblue", "alpha": 0.35, "legend": "tidal inlet"},
    "inlet release": {"color": "lightskyblue", "alpha": 0.2,
                      "legend": "beach receiving inlet sand", "label_at": "bottom"},
}


def structure_shapes(ds, axis=None):
    """Every structure, fill, bypass operation and inlet of a run's dataset
    as shapes."""
    axis = axis or Axis(ds["x_wall"].values, ds.attrs.get("length_unit", "m"))
    return (seawall_shapes(ds, axis) + groin_shapes(ds, axis) + breakwater_shapes(ds, axis)
            + fill_shapes(ds, axis)
            + bypass_shapes(ds, axis, ds.attrs.get("volume_unit", "m3"))
            + inlet_shapes(ds, axis))


def draw_structures(ax, shapes, baseline):
    """Structures in plan; groins rise from `baseline` (the bottom of the
    view). One legend entry per kind."""
    from matplotlib import patheffects
    named = set()
    placed = {}  # the boxes of the span labels placed so far, at the top and at the bottom
    for s in shapes:
        style = STRUCTURE_STYLE[s.kind]
        label = style["legend"] if s.kind not in named else None
        named.add(s.kind)
        if s.geometry == "span":
            ax.axvspan(s.x[0], s.x[1], color=style["color"], alpha=style["alpha"], lw=0,
                       label=label, zorder=0)
            at = style.get("label_at", "top")
            text = ax.text(0.5 * (s.x[0] + s.x[1]), 0.99 if at == "top" else 0.01,
                           s.label.replace(", ", "\n"), fontsize=7, ha="center", va=at,
                           transform=ax.get_xaxis_transform(), color="0.3")
            place_label(ax, text, placed.setdefault(at, []), at)
        elif s.geometry == "stem":
            ax.plot([s.x[0], s.x[0]], [baseline, s.y[0]], color=style["color"], lw=style["lw"],
                    ls=style.get("ls", "-"), solid_capstyle="butt", dash_capstyle="butt",
                    label=label, zorder=4)
        elif s.kind == "seawall":
            # ticks on the landward side of the wall
            ax.plot(s.x, s.y, color=style["color"], lw=style["lw"], label=label, zorder=4,
                    path_effects=[patheffects.withTickedStroke(angle=-90, spacing=6, length=0.8)])
        else:
            ax.plot(s.x, s.y, color=style["color"], lw=style["lw"], solid_capstyle="butt",
                    label=label, zorder=4)


def place_label(ax, text, boxes, at):
    """Moves a span label away from the edge it stands at (downward from the
    top, upward from the bottom) until it covers none of the labels placed
    before it at that edge, and adds its box to them."""
    renderer = ax.figure.canvas.get_renderer()
    to_axes = ax.transAxes.inverted()
    step = 1 if at == "bottom" else -1
    x, y = text.get_position()
    for _ in range(12):
        box = text.get_window_extent(renderer).transformed(to_axes)
        if not any(box.overlaps(b) for b in boxes):
            break
        y += step * (box.height + 0.01)
        text.set_position((x, y))
    boxes.append(text.get_window_extent(renderer).transformed(to_axes))


def across_inlets(values, x, shapes):
    """A shoreline with the cells of every inlet on a straight line between
    the beach cells on either side, as the model takes the coast across an
    inlet; the same for every curve, so that none is drawn as a step."""
    out = np.array(values, dtype=float)
    for s in shapes:
        if s.kind != "inlet":
            continue
        inside = np.nonzero((x > s.x[0]) & (x < s.x[1]))[0]
        if not len(inside) or inside[0] == 0 or inside[-1] + 1 >= len(out):
            continue
        a, b = inside[0] - 1, inside[-1] + 1
        out[inside] = out[a] + (out[b] - out[a]) * (x[inside] - x[a]) / (x[b] - x[a])
    return out


def mark_structures(ax, shapes, legend=False):
    """Where the structures stand, on a plot whose y axis is not a position;
    with `legend`, one legend entry per kind."""
    named = set()
    for s in shapes:
        style = STRUCTURE_STYLE[s.kind]
        label = style["legend"].split(" (")[0] if legend and s.kind not in named else None
        named.add(s.kind)
        if s.geometry == "stem":
            ax.axvline(s.x[0], color=style["color"], lw=0.9, alpha=0.7, zorder=1, label=label)
        else:
            ax.axvspan(min(s.x), max(s.x), color=style["color"],
                       alpha=style.get("alpha", 0.12) * 0.6, lw=0, zorder=0, label=label)


def structure_y_values(shapes):
    return [v for s in shapes if s.y is not None for v in s.y]


# ----------------------------------------------------------------------------
# The run as the figures see it

class Run:
    """What the figures draw, taken from a run's dataset."""

    def __init__(self, ds, title=None):
        self.ds = ds
        self.units = ds.attrs.get("length_unit", "m")
        self.volume_unit = VOLUME_UNIT.get(ds.attrs.get("volume_unit", "m3"), "m³")
        self.wave_units = ds.attrs.get("wave_height_unit", "m")
        self.title = title if title is not None else ds.attrs.get("title", "")
        self.start_date = int(ds.attrs["start_date"])
        self.start = _day_number(*_ymd(self.start_date))
        self.end = _day_number(*_ymd(int(ds.attrs["end_date"])))
        self.axis = Axis(ds["x_wall"].values, self.units)
        self.nx = ds.sizes["cell"]
        self.days = record_days(ds["time"].values)
        self.shapes = structure_shapes(ds, self.axis)
        self.notes = []

    def title_for(self, what):
        return "%s - %s" % (self.title, what) if self.title else what


def shoreline_curves(run):
    """[(label, positions, kind)] of the plan view: initial, yearly and final
    shoreline, and how the yearly ones were chosen."""
    y = run.ds["shoreline"].values
    days = run.days
    curves = [("initial %s" % iso(run.start), y[0], "initial")]
    picks = yearly_records(days, run.start_date, run.end)
    if picks:
        how = ("yearly: the records nearest each anniversary\nof %s, at their own dates"
               % iso(run.start))
        for k, _day, idx in picks:
            curves.append(("year %d: %s" % (k, iso(math.floor(days[idx]))), y[idx], "yearly"))
    else:
        how = "records spread over the run"
        n = len(y)
        for idx in sorted({int(round(v)) for v in np.linspace(0, n - 1, 6)[1:-1]} - {0, n - 1}):
            curves.append((iso(math.floor(days[idx])), y[idx], "yearly"))
    curves.append(("final %s" % iso(math.floor(days[-1])), y[-1], "final"))
    return curves, how


def figure_shoreline(run):
    plt = _pyplot()
    ds = run.ds
    x = ds["x"].values
    if "seawardmost_shoreline" in ds:
        ymax, ymin = ds["seawardmost_shoreline"].values, ds["landwardmost_shoreline"].values
        env_label = "seawardmost to landwardmost, every step"
    else:
        with np.errstate(all="ignore"):
            ymax = np.nanmax(ds["shoreline"].values, axis=0)
            ymin = np.nanmin(ds["shoreline"].values, axis=0)
        env_label = "seawardmost to landwardmost, over the records"
    curves, how = shoreline_curves(run)
    curves = [(label, across_inlets(y, x, run.shapes), kind) for label, y, kind in curves]
    first = curves[0][1]
    final = curves[-1][1]
    regional = ds["regional_contour"].values
    if not np.any(np.isfinite(regional) & (regional != 0.0)):
        regional = None

    fig, (ax, ax2) = plt.subplots(2, 1, figsize=(12.5, 8.5), sharex=True,
                                  gridspec_kw={"height_ratios": [3, 2]})
    ax.fill_between(x, ymin, ymax, color="0.87", label=env_label, lw=0)
    if regional is not None:
        ax.plot(x, regional, color="tab:blue", lw=1.0, ls=(0, (6, 3)), label="regional contour")
    yearly = [c for c in curves if c[2] == "yearly"]
    cmap = plt.get_cmap("viridis")
    for k, (label, y, _) in enumerate(yearly):
        ax.plot(x, y, color=cmap((k + 1) / (len(yearly) + 1)), lw=1.0, label=label)
    ax.plot(x, first, color="k", lw=1.6, ls="--", label=curves[0][0])
    ax.plot(x, final, color="tab:red", lw=1.9, label=curves[-1][0])

    # The view spans the shorelines and the structures; groins rise from its
    # bottom, which stands for the baseline.
    ys = [v for v in np.concatenate([ymin, ymax]) if np.isfinite(v)]
    ys += structure_y_values(run.shapes)
    if regional is not None:
        ys += [v for v in regional if np.isfinite(v)]
    lo, hi = min(ys), max(ys)
    pad = 0.08 * (hi - lo or 1.0)
    ax.set_ylim(lo - pad, hi + pad)
    draw_structures(ax, run.shapes, baseline=lo - pad)
    ax.set_ylim(lo - pad, hi + pad)

    ax.set_ylabel("shoreline position, seaward of the x axis (%s)" % run.units)
    ax.set_title(run.title_for("shoreline in plan"))
    ax.grid(alpha=0.3)
    # Legend in time order: initial, the years, final, then the rest.
    handles, labels = ax.get_legend_handles_labels()
    order = [curves[0][0]] + [c[0] for c in yearly] + [curves[-1][0]]
    ranked = sorted(zip(handles, labels), key=lambda hl: order.index(hl[1]) if hl[1] in order
                    else len(order))
    ax.legend(*zip(*ranked), fontsize=8, loc="upper left", bbox_to_anchor=(1.01, 1.0),
              title=how, title_fontsize=8)
    orientation_arrow(ax)

    ax2.axhline(0.0, color="k", lw=0.6)
    mark_structures(ax2, run.shapes)
    ax2.fill_between(x, ymin - first, ymax - first, color="0.87", lw=0)
    for k, (label, y, _) in enumerate(yearly):
        ax2.plot(x, y - first, color=cmap((k + 1) / (len(yearly) + 1)), lw=1.0)
    ax2.plot(x, final - first, color="tab:red", lw=1.9)
    ax2.set_ylabel("change from initial (%s)\n+ seaward, - landward" % run.units)
    ax2.set_xlabel(run.axis.label + ", cell 1 at the left")
    ax2.grid(alpha=0.3)
    fig.tight_layout()
    return fig


def orientation_arrow(ax):
    """Which way is seaward, at the right edge of the plan view."""
    kw = dict(xycoords="axes fraction", textcoords="axes fraction", ha="center", fontsize=9,
              color="tab:blue")
    ax.annotate("SEA", xy=(0.985, 0.97), xytext=(0.985, 0.80), va="bottom",
                arrowprops=dict(arrowstyle="->", color="tab:blue", lw=1.4), **kw)
    ax.annotate("LAND", xy=(0.985, 0.03), xytext=(0.985, 0.12), va="top",
                arrowprops=dict(arrowstyle="->", color="saddlebrown", lw=1.4),
                **dict(kw, color="saddlebrown"))


def figure_transport(run):
    import matplotlib.ticker
    plt = _pyplot()
    ds = run.ds
    if "mean_transport_net" not in ds:
        run.notes.append("no transport reports: transport.png skipped")
        return None
    fig, ax = plt.subplots(figsize=(12.5, 5.5))
    ax.axhline(0.0, color="k", lw=0.6)
    x = ds["x_wall"].values
    mark_structures(ax, run.shapes, legend=True)
    net = ds["transport_net"].values
    for n, (y, k) in enumerate(year_records(record_days(ds["report_time"].values),
                                            run.start_date)):
        ax.plot(x, net[k], color="0.6", lw=0.8,
                label="net in each year (year number at the right)" if n == 0 else None)
        ax.annotate("%d" % y, xy=(x[-1], net[k][-1]), xytext=(3, 0),
                    textcoords="offset points", va="center", fontsize=7, color="0.4")
    styles = {"right": ("tab:green", 1.3, "mean annual to the right (+)"),
              "left": ("tab:orange", 1.3, "mean annual to the left (-)"),
              "net": ("k", 2.2, "mean annual net")}
    for side in ("net", "right", "left"):
        color, lw, label = styles[side]
        ax.plot(x, ds["mean_transport_" + side].values, color=color, lw=lw, label=label)
    ax.set_xlabel(run.axis.label)
    ax.set_ylabel("transport (%s per year)\n+ toward higher x, - toward lower x"
                  % run.volume_unit)
    ax.yaxis.set_major_formatter(matplotlib.ticker.StrMethodFormatter("{x:,.0f}"))
    ax.set_title(run.title_for("longshore transport, %s to %s" % (iso(run.start), iso(run.end))))
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8, loc="upper left", bbox_to_anchor=(1.01, 1.0))
    fig.tight_layout()
    return fig


def figure_timestack(run):
    plt = _pyplot()
    ds = run.ds
    change = ds["shoreline_change"].values
    x = ds["x"].values
    with np.errstate(all="ignore"):
        vmax = np.nanmax(np.abs(change)) if np.isfinite(change).any() else 0.0
    if not vmax > 0.0:
        vmax = 1.0
    fig, ax = plt.subplots(figsize=(12.5, 6))
    times = _mpl_days(run.days)
    # Records at one instant (the start and the first step): spread by an hour.
    for k in range(1, len(times)):
        if times[k] <= times[k - 1]:
            times[k] = times[k - 1] + 1.0 / 24.0
    mesh = ax.pcolormesh(x, times, change, cmap="RdBu", vmin=-vmax, vmax=vmax, shading="nearest")
    for s in run.shapes:
        style = STRUCTURE_STYLE[s.kind]
        if s.geometry == "stem":
            ax.axvline(s.x[0], color=style["color"], lw=0.9, ls=style.get("ls", "-"))
        elif s.geometry == "line":
            # breakwaters and seawalls: a bar along the top edge over their
            # stretch of coast
            ax.plot([min(s.x), max(s.x)], [1.0, 1.0], color=style["color"], lw=4,
                    solid_capstyle="butt", transform=ax.get_xaxis_transform(), clip_on=False)
    ax.yaxis_date()
    ax.set_ylabel("date")
    cb = fig.colorbar(mesh, ax=ax)
    cb.set_label("shoreline change from the start (%s)\n+ seaward (blue), - landward (red)"
                 % run.units)
    ax.set_xlabel(run.axis.label)
    ax.set_title(run.title_for("shoreline change"))
    fig.tight_layout()
    return fig


def figure_volume(run):
    import matplotlib.ticker
    plt = _pyplot()
    total = np.nansum(run.ds["volume_change"].values, axis=1)
    fig, ax = plt.subplots(figsize=(12.5, 4))
    ax.axhline(0.0, color="k", lw=0.6)
    ax.plot(_mpl_days(run.days), total, color="tab:purple", marker=".")
    ax.xaxis_date()
    ax.set_xlabel("date")
    ax.set_ylabel("total volume change (%s)\n+ accretion, - erosion" % run.volume_unit)
    ax.yaxis.set_major_formatter(matplotlib.ticker.StrMethodFormatter("{x:,.0f}"))
    ax.set_title(run.title_for("volume change of the whole grid"))
    ax.grid(alpha=0.3)
    fig.tight_layout()
    return fig


def height_classes(units):
    """Upper edges of the height classes of the angle histogram."""
    return [0.5, 1.0, 2.0, 3.0] if units == "m" else [1.5, 3.0, 6.0, 10.0]


def running_mean(x, y, window):
    """Centres and means of consecutive windows of `window` units of x."""
    edges = np.arange(x[0], x[-1] + window, window)
    idx = np.digitize(x, edges)
    centres, means = [], []
    for k in np.unique(idx):
        sel = idx == k
        centres.append(x[sel].mean())
        means.append(y[sel].mean())
    return np.array(centres), np.array(means)


def figure_waves(run):
    plt = _pyplot()
    ds = run.ds
    if "station_height" not in ds or ds.sizes.get("wave_time", 0) == 0:
        run.notes.append("no station waves (a console run's files hold none): waves.png skipped")
        return None
    u = run.wave_units
    days = record_days(ds["wave_time"].values)
    times = _mpl_days(days)
    fig = plt.figure(figsize=(13.5, 8))
    grid = fig.add_gridspec(3, 2, width_ratios=[2.3, 1], hspace=0.12, wspace=0.25)
    axh = fig.add_subplot(grid[0, 0])
    axt = fig.add_subplot(grid[1, 0], sharex=axh)
    axa = fig.add_subplot(grid[2, 0], sharex=axh)
    axr = fig.add_subplot(grid[:, 1])
    colors = plt.get_cmap("tab10")
    cells = ds["station_cell"].values
    stations = min(4, len(cells))
    for n in range(stations):
        c = colors(n)
        h = ds["station_height"].values[:, n]
        t = ds["station_period"].values[:, n]
        a = ds["station_angle"].values[:, n]
        axh.plot(times, h, color=c, lw=0.4, alpha=0.7, label="station at cell %d" % cells[n])
        if len(times) > 240:
            monthly = np.interp(days, *running_mean(days, h, 30.0))
            axh.plot(times, monthly, color="k" if n == 0 else c, lw=1.3,
                     label="30-day mean" if n == 0 else None)
        axt.plot(times, t, color=c, lw=0.4, alpha=0.7)
        axa.plot(times, a, ".", color=c, ms=1.0, alpha=0.5)
    axh.xaxis_date()
    axa.axhline(0.0, color="k", lw=0.6)
    axh.set_ylabel("height H (%s)" % u)
    axt.set_ylabel("period T (s)")
    axa.set_ylabel("angle (deg)\n+ drives transport\ntoward higher x")
    # Room above the highest record for the legend, which runs in one row
    # along the top, so that it covers no storm.
    highest = float(np.nanmax(ds["station_height"].values[:, :stations], initial=0.0))
    axh.set_ylim(0.0, 1.3 * highest if highest > 0 else 1.0)
    axh.legend(fontsize=8, loc="upper left", ncol=5, frameon=False)
    for ax in (axh, axt, axa):
        ax.grid(alpha=0.3)
    plt.setp(axh.get_xticklabels(), visible=False)
    plt.setp(axt.get_xticklabels(), visible=False)
    fig.suptitle(run.title_for("offshore waves at the stations, %s to %s"
                               % (iso(run.start), iso(run.end))))

    h = ds["station_height"].values[:, 0]
    a = ds["station_angle"].values[:, 0]
    # The run takes a calm, missing or turned-away record as no wave.
    calm = ~(h > 0.0)
    ok = ~calm
    edges = np.arange(-90.0, 90.0 + 1e-9, 10.0)
    uppers = height_classes(u)
    lowers = [0.0] + uppers
    bottom = np.zeros(len(edges) - 1)
    shades = plt.get_cmap("YlGnBu")
    n = max(len(h), 1)
    for k, lo in enumerate(lowers):
        hi = uppers[k] if k < len(uppers) else math.inf
        sel = ok & (h >= lo) & (h < hi)
        counts, _ = np.histogram(a[sel], bins=edges)
        share = 100.0 * counts / n
        label = ("H < %g %s" % (hi, u) if k == 0 else
                 "H ≥ %g %s" % (lo, u) if hi == math.inf else "%g-%g %s" % (lo, hi, u))
        axr.bar(edges[:-1] + 5.0, share, width=9.0, bottom=bottom,
                color=shades(0.25 + 0.75 * k / len(uppers)), edgecolor="0.4", lw=0.4, label=label)
        bottom += share
    if ok.any():
        weights = np.power(np.clip(h[ok], 0.0, None), 2.5)
        if weights.sum() > 0:
            mean_angle = float(np.sum(weights * a[ok]) / weights.sum())
            # up to a little above the tallest bar: clear of the legend
            axr.plot([mean_angle, mean_angle], [0.0, 1.1 * bottom.max()], color="tab:red",
                     lw=1.5, label="mean weighted by H^2.5: %.1f°" % mean_angle)
    axr.plot([0.0, 0.0], [0.0, 1.1 * bottom.max()], color="k", lw=0.6)
    axr.set_xlim(-90, 90)
    axr.set_ylim(0.0, 1.8 * max(bottom.max(), 1e-9))
    axr.set_xticks(range(-90, 91, 30))
    axr.set_xlabel("wave crest angle to the x axis (deg)\n- toward lower x  |  + toward higher x")
    axr.set_ylabel("share of the records (%)")
    axr.set_title("angles at the station at cell %d" % cells[0])
    axr.legend(fontsize=7.5, loc="upper left")
    axr.text(0.98, 0.98, "%d records\n%.1f %% no wave\n(calm, missing or beyond ±90°)"
             % (len(h), 100.0 * calm.sum() / n),
             transform=axr.transAxes, ha="right", va="top", fontsize=8)
    axr.grid(alpha=0.3, axis="y")
    fig.subplots_adjust(left=0.07, right=0.98, top=0.92, bottom=0.1)
    return fig


def figure_breaking(run):
    plt = _pyplot()
    ds = run.ds
    if "mean_breaking_height" not in ds and "breaking_height" not in ds:
        run.notes.append("no breaking waves (a console run's files hold none): breaking.png "
                         "skipped")
        return None
    x = ds["x_wall"].values
    fig, (axh, axa, axx) = plt.subplots(3, 1, figsize=(12.5, 8.5), sharex=True)
    for ax in (axh, axa, axx):
        mark_structures(ax, run.shapes, legend=ax is axh)
        ax.grid(alpha=0.3)
    tops = []
    if "mean_breaking_height" in ds:
        # The means are in the length unit.
        mean = ds["mean_breaking_height"].values
        axh.plot(x, mean, color="tab:blue", lw=1.8, label="mean over the run (undiffracted)")
        tops += list(mean)
        axa.plot(x, ds["mean_breaking_angle"].values, color="tab:blue", lw=1.8,
                 label="mean over the run (undiffracted)")
        axa.legend(fontsize=8, loc="upper left", bbox_to_anchor=(1.01, 1.0))
    last = iso(math.floor(run.days[-1]))
    if "breaking_height" in ds:
        # The records are in the wave height unit.
        to_len = 1.0 if run.wave_units == run.units else (
            0.3048 if run.units == "m" else 1 / 0.3048)
        h = ds["breaking_height"].values[-1] * to_len
        axh.plot(x, h, color="tab:orange", lw=1.0, label="last record, %s" % last)
        tops += list(h)
        axx.plot(x, ds["breaking_angle"].values[-1], color="tab:orange", lw=1.0,
                 label="breaking, to the x axis")
        axx.legend(fontsize=8, loc="upper left", bbox_to_anchor=(1.01, 1.0))
    axh.set_ylabel("breaking height (%s)" % run.units)
    tops = [v for v in tops if math.isfinite(v)]
    axh.set_ylim(0.0, 1.15 * max(tops + [1e-3]))
    axh.legend(fontsize=8, loc="upper left", bbox_to_anchor=(1.01, 1.0))
    axh.set_title(run.title_for("breaking waves along the coast"))
    axa.axhline(0.0, color="k", lw=0.6)
    axa.set_ylabel("angle to the shoreline (deg)\n+ drives transport\ntoward higher x")
    axx.axhline(0.0, color="k", lw=0.6)
    axx.set_ylabel("wave angle, last record\n%s (deg)" % last)
    axx.set_xlabel(run.axis.label)
    fig.tight_layout()
    return fig


FIGURES = [
    ("shoreline.png", figure_shoreline),
    ("transport.png", figure_transport),
    ("timestack.png", figure_timestack),
    ("volume.png", figure_volume),
    ("waves.png", figure_waves),
    ("breaking.png", figure_breaking),
]


def figures(ds, title=None, notes=None):
    """{file name: Figure} of every figure the dataset has the data for;
    `notes` (a list) receives what was skipped and why."""
    run = Run(ds, title)
    out = {}
    for name, build in FIGURES:
        fig = build(run)
        if fig is not None:
            out[name] = fig
    if notes is not None:
        notes.extend(run.notes)
    return out


def save(ds, outdir, title=None, dpi=110):
    """Writes the figures of a dataset into `outdir` (created if needed);
    returns (the paths written, the notes of what was skipped)."""
    plt = _pyplot()
    os.makedirs(outdir, exist_ok=True)
    notes = []
    paths = []
    for name, fig in figures(ds, title, notes).items():
        path = os.path.join(outdir, name)
        fig.savefig(path, dpi=dpi)
        plt.close(fig)
        paths.append(path)
    return paths, notes
