"""Calibration of model coefficients against observed shorelines.

The search is global, then local, within a budget of runs:

1. a space-filling design (a Latin hypercube of SciPy, drawn with the
   seed) over the whole box of the parameters;
2. rounds of local refinement around the best candidate so far, in a trust
   region: a quadratic fitted by least squares to the candidates nearest
   the best one proposes its minimum within the region, and the points a
   step of the region's radius away along each parameter probe around it;
   the radius halves after a round that found nothing better. A round is
   one ensemble of at most 2 d + 1 runs (d parameters).

Every batch is one ensemble on the cluster, so a round costs the time of
one run when there are enough workers. The whole search is deterministic
for a seed: the batches do not depend on the order runs finish in.

A parameter is a key with its range, searched on a linear or a log scale,
for the whole coast or per segment of the coast (the key's segments, with
its end key: `K1` with `IK1END`). After the search, each parameter is
probed at the ends of its range with the others at their best (2 runs per
parameter beyond the budget), and the
range the data support is the spread of the candidates whose objective
lies within `tolerance` of the best; a parameter whose probes at both ends
stay within it is one the observations do not determine.
"""

from __future__ import annotations

import math
import re
from dataclasses import dataclass, field
from typing import Mapping, Sequence

import numpy as np
import pandas as pd
import xarray as xr

from .metrics import METRIC_NAMES, objective, score


def _parse_period(period):
    if period is None:
        return None
    if isinstance(period, slice):
        return pd.Timestamp(period.start) if period.start is not None else None, \
            pd.Timestamp(period.stop) if period.stop is not None else None
    start, end = period
    return (pd.Timestamp(str(start)) if start is not None else None,
            pd.Timestamp(str(end)) if end is not None else None)


def split_period(observed: pd.DataFrame, period) -> tuple[pd.DataFrame, pd.DataFrame]:
    """The observations inside ``period`` (``(start, end)``, both included,
    either may be None; or a slice of dates) and the rest."""
    bounds = _parse_period(period)
    if bounds is None:
        return observed, observed.iloc[0:0]
    start, end = bounds
    inside = np.ones(len(observed), dtype=bool)
    if start is not None:
        inside &= observed.index >= start
    if end is not None:
        inside &= observed.index <= end
    return observed[inside], observed[~inside]


def _interp_in_time(series: xr.DataArray, dates: pd.DatetimeIndex) -> pd.DataFrame:
    """The modelled positions (time x transect) linearly interpolated to the
    observed dates; dates outside the run are gaps."""
    from .dataset import model_hours
    t = model_hours(series["time"].values)
    at = model_hours(dates.values)
    out = {}
    for name in series["transect"].values:
        y = series.sel(transect=name).values.astype(float)
        ok = np.isfinite(y)
        if ok.sum() < 1:
            out[name] = np.full(len(dates), np.nan)
            continue
        out[name] = np.interp(at, t[ok], y[ok], left=np.nan, right=np.nan)
    return pd.DataFrame(out, index=dates)


def modelled_at(ds: xr.Dataset, transects, dates: pd.DatetimeIndex) -> tuple[pd.DataFrame, pd.Series]:
    """The run's shoreline at the transects on the observed dates, and the
    position at the start of the run (the no-change prediction)."""
    from . import at_transects

    along = at_transects(ds, transects)
    if "record_time" in ds.coords:  # a member of an ensemble stacked record by record
        along = along.assign_coords(time=ds["record_time"].values)
    table = _interp_in_time(along, pd.DatetimeIndex(dates))
    table.columns = [_label(c) for c in table.columns]
    table.attrs["units"] = along.attrs.get("units", "")
    start = pd.Series({_label(n): float(along.sel(transect=n).values[0])
                       for n in along["transect"].values})
    return table, start


def _label(name):
    return str(name)


def _normalise_observed(observed) -> pd.DataFrame:
    if isinstance(observed, xr.DataArray):  # as read_shorelines gives it
        observed = observed.transpose("time", "transect").to_pandas()
    obs = observed.copy()
    obs.index = pd.DatetimeIndex(obs.index)
    obs.columns = [_label(c) for c in obs.columns]
    return obs.sort_index()


@dataclass(frozen=True)
class Range:
    """The range of a calibrated key.

    low, high: its bounds (a tuple (low, high) is Range(low, high));
    log: searched on a log scale (both bounds of one sign, not zero): for a
        coefficient whose plausible values span decades;
    segments: None for one value along the whole coast; a list of segment
        ends (the last cell, or wall, of each segment but the last, as the
        key's end key takes them: [30, 60] gives three segments, 1-30,
        31-60 and 61 to the end); or "transects" for one segment per
        transect, the segments split halfway between the cells where the
        transects meet the initial shoreline."""

    low: float
    high: float
    log: bool = False
    segments: object = None


@dataclass
class _Parameter:
    name: str          # the column of the candidates: "K1", or "K1[2]" for segment 2
    key: str
    segment: int       # 0: one value for the whole coast, else from 1
    first: int         # the segment's first and last cell (or wall); 0 for the whole coast
    last: int
    low: float
    high: float
    log: bool

    def value(self, u):
        """The value at unit coordinate u (0 at low, 1 at high)."""
        if not self.log:
            return self.low + u * (self.high - self.low)
        sign = math.copysign(1.0, self.low)
        a, b = math.log(abs(self.low)), math.log(abs(self.high))
        return sign * math.exp(a + u * (b - a))

    def unit(self, value):
        if self.high == self.low:
            return 0.0
        if not self.log:
            return (value - self.low) / (self.high - self.low)
        a, b = math.log(abs(self.low)), math.log(abs(self.high))
        return (math.log(abs(value)) - a) / (b - a)


def _range_of(key, bounds) -> Range:
    if isinstance(bounds, Range):
        r = bounds
    elif isinstance(bounds, Mapping):
        r = Range(**bounds)
    else:
        r = Range(*bounds)
    low, high = float(r.low), float(r.high)
    if not (math.isfinite(low) and math.isfinite(high)) or high < low:
        raise ValueError("each parameter needs finite bounds (low, high) with low <= high")
    if isinstance(r.segments, str) and r.segments != "transects":
        raise ValueError(f"{key}: segments are a list of segment ends or \"transects\", "
                         f"not {r.segments!r}")
    if r.log and not (low * high > 0):
        raise ValueError(f"{key}: a log-scaled range needs bounds of one sign, neither zero, "
                         f"not ({low:g}, {high:g})")
    return Range(low, high, bool(r.log), r.segments)


def end_key(key: str) -> str | None:
    """The key that gives the segment ends of `key` (IK1END for K1), or
    None when `key` takes one value for the whole coast."""
    from .config import keys
    name = "I" + key + "END"
    return name if name in keys() else None


def transect_cells(x, y, frame, transects) -> list[int]:
    """The cell (from 1) whose centre lies nearest to where each transect
    meets the shoreline through the points (x, y) of the model's axes
    (cell centres, positions); 0 for a transect that misses it."""
    from .transects import crossings, model_ends
    x = np.asarray(x, dtype=float)
    y = np.asarray(y, dtype=float)[None, :]
    cells = []
    for land, sea in model_ends(transects, frame):
        dist = crossings(x, y, land, sea)[0]
        if not np.isfinite(dist):
            cells.append(0)
            continue
        at = land + dist * (sea - land) / np.hypot(*(sea - land))
        cells.append(int(np.argmin(np.abs(x - at[0]))) + 1)
    return cells


def transect_segment_ends(cells: Sequence[int]) -> list[int]:
    """Segment ends that give each cell of `cells` a segment of its own:
    halfway between neighbouring cells (the lower one's side keeps the
    middle cell of an odd gap)."""
    c = sorted(set(int(v) for v in cells if v > 0))
    return [(a + b) // 2 for a, b in zip(c[:-1], c[1:])]


def _parameters(params, config, workdir, transects, fixed) -> tuple[list[_Parameter], dict]:
    """The parameters of `params` (key -> range), one per key and segment,
    and the segment ends of each key fitted per segment."""
    from .config import check_key
    out, ends = [], {}
    need_set_up = any(_range_of(k, v).segments is not None for k, v in params.items())
    nx, cells = None, None
    if need_set_up:
        from .model import Model
        m = Model(config, overrides=fixed, workdir=workdir)
        nx = m.get_grid_size(0)
        if any(isinstance(_range_of(k, v).segments, str) for k, v in params.items()):
            if transects is None:
                raise ValueError("segments per transect need the transects")
            cells = transect_cells(m.get_grid_x(0), m.get_value("shoreline"),
                                   m.configuration.frame, transects)
        m.finalize()
    conf = None
    for name, bounds in params.items():
        key = check_key(name)
        r = _range_of(key, bounds)
        if r.segments is None:
            out.append(_Parameter(key, key, 0, 0, 0, r.low, r.high, r.log))
            if end_key(key) is not None:
                # One value for the whole coast of a configuration that gives
                # the key per segment: the value for every segment (a line
                # with one value would change the first segment alone).
                if conf is None:
                    from .config import read_config
                    conf = read_config(config, workdir=workdir, overrides=fixed)
                n = _count_values(conf.value(key))
                if n > 1:
                    ends[key] = n
            continue
        if end_key(key) is None:
            raise ValueError(f"{key} takes one value for the whole coast: it has no segments")
        if isinstance(r.segments, str):
            if not any(cells):
                raise ValueError("no transect meets the initial shoreline")
            e = transect_segment_ends(cells)
        else:
            e = [int(v) for v in r.segments]
        if any(b <= a for a, b in zip(e[:-1], e[1:])) or (e and (e[0] < 1 or e[-1] >= nx)):
            raise ValueError(f"{key}: segment ends must rise from 1 and stay below the last "
                             f"cell ({nx}), not {e}")
        ends[key] = e
        bounds = [0] + e + [nx + 1]
        for i in range(len(e) + 1):
            out.append(_Parameter(f"{key}[{i + 1}]", key, i + 1, bounds[i] + 1, bounds[i + 1],
                                  r.low, r.high, r.log))
    return out, ends


def _count_values(text) -> int:
    """The number of values of a list line as the reader takes it (`3*0.5`
    is three)."""
    n = 0
    for item in re.split(r"[\s,]+", str(text or "").split("/")[0].strip()):
        if item:
            count, star, _ = item.partition("*")
            n += int(count) if star and count.isdigit() else 1
    return n


def _overrides_of(parameters: list[_Parameter], ends: dict, x) -> dict:
    """The overrides of parameter values `x`: a value per key, or the
    segments' values with the key's segment ends (`ends`: key -> its
    segment ends; for a key fitted as one value where the configuration
    gives it per segment, key -> the number of its values, each set)."""
    out = {}
    for p, v in zip(parameters, x):
        v = float(v)
        if p.segment == 0:
            out[p.key] = [v] * ends[p.key] if p.key in ends else v
        else:
            out.setdefault(p.key, []).append(v)
    for key, e in ends.items():
        if isinstance(e, list):
            out[end_key(key)] = list(e)
    return out


def _format_value(v) -> str:
    if isinstance(v, (list, tuple)):
        return " ".join(_format_value(w) for w in v)
    return f"{v:.4g}" if isinstance(v, float) else str(v)


@dataclass
class Calibration:
    """The outcome of a calibration."""

    best: dict
    """The best overrides found (key -> value; a key fitted per segment
    -> its segments' values, with its end key -> the segment ends): what
    a run takes to repeat the best one."""
    objective: float
    """The best value of the objective (smaller is better)."""
    metric: str
    metrics: pd.DataFrame
    """Metric table over the fitting period: a row per transect and ``mean``."""
    metrics_rest: pd.DataFrame
    """The same over the dates outside the fitting period (a blind test)."""
    candidates: pd.DataFrame
    """Every override set tried, in order, with its objective, its round
    (0 for the design) and its error message (empty when it ran)."""
    observed: pd.DataFrame
    modelled: pd.DataFrame
    """The best run's positions at the observed dates (all of them)."""
    period: object = None
    extra: dict = field(default_factory=dict)
    stop_reason: str = ""
    """Why the search stopped: its budget spent, its trust region shrunk
    to nothing (converged), or nothing to search."""
    dataset: xr.Dataset | None = None
    """The best run's whole dataset (every variable, the whole run)."""
    parameters: pd.DataFrame | None = None
    """A row per parameter (key, or key and segment): its key, segment
    (0: the whole coast), first and last cell, bounds, scale, best value,
    the range the data support (supported_low, supported_high: the values
    of the runs within the tolerance of the best, and the stretch of its
    line through the best point, the others at their best, where the
    objective stays within it: line_low, line_high), the rise of the
    objective at the ends of its range with the others at their best
    (rise_low, rise_high), and whether the observations determine it."""
    probes: pd.DataFrame | None = None
    """The runs after the search with one parameter at an end of its range
    and the others at their best (as candidates, round -1)."""
    notes: list = field(default_factory=list)
    """Sentences about the fit: "K2 is not determined by these
    observations" for each parameter the objective barely depends on."""

    @property
    def best_values(self) -> dict:
        """The best value of each parameter (name -> value)."""
        return {} if self.parameters is None else self.parameters["best"].to_dict()

    def summary(self) -> str:
        """The parameters with their supported ranges, the notes and the
        reason the search stopped, as the command prints them."""
        lines = []
        if self.parameters is not None:
            for name, row in self.parameters.iterrows():
                lines.append(f"{name} = {row['best']:.6g}   supported {row['supported_low']:.4g} "
                             f"to {row['supported_high']:.4g} (range {row['low']:.4g} to "
                             f"{row['high']:.4g}{', log' if row['log'] else ''})")
        lines += list(self.notes)
        if self.stop_reason:
            lines.append(f"search stopped: {self.stop_reason}")
        return "\n".join(lines)

    def plot_transects(self, columns: int = 3):
        """Observed (dots) and modelled (line) positions at every transect
        (the distance from its landward end), the fitting period shaded;
        returns the figure."""
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt

        names = list(self.observed.columns)
        rows = max(1, math.ceil(len(names) / columns))
        fig, axes = plt.subplots(rows, min(columns, len(names)), squeeze=False, sharex=True,
                                 figsize=(4.2 * min(columns, len(names)), 2.6 * rows))
        bounds = _parse_period(self.period)
        for ax, name in zip(axes.flat, names):
            ax.plot(self.observed.index, self.observed[name], ".", ms=3, color="0.3", label="observed")
            ax.plot(self.modelled.index, self.modelled[name], "-", color="tab:red", label="model")
            if bounds is not None:
                lo = bounds[0] if bounds[0] is not None else self.observed.index.min()
                hi = bounds[1] if bounds[1] is not None else self.observed.index.max()
                ax.axvspan(lo, hi, color="tab:blue", alpha=0.08, lw=0, label="fitting period")
            row = self.metrics.loc[name]
            ax.set_title(f"{name}: RMSE {row['rmse']:.2f}, r {row['r']:.2f}", fontsize=9)
            ax.grid(alpha=0.3)
        units = self.modelled.attrs.get("units") or self.observed.attrs.get("units") or "m"
        for ax in axes[:, 0]:
            ax.set_ylabel(f"position along transect ({units})", fontsize=8)
        for ax in list(axes.flat)[len(names):]:
            ax.set_visible(False)
        axes.flat[0].legend(fontsize=8)
        for k, ax in enumerate(list(axes.flat)[:len(names)]):
            # Dates under the lowest panel of each column.
            ax.tick_params(labelbottom=k + axes.shape[1] >= len(names))
            for label in ax.get_xticklabels():
                label.set_rotation(30)
                label.set_horizontalalignment("right")
        fig.suptitle(", ".join(f"{k} = {_format_value(v)}" for k, v in self.best.items()),
                     fontsize=10)
        fig.tight_layout()
        return fig

    def taylor_diagram(self):
        """A Taylor diagram of the best run over the fitting period: each
        transect at radius sigma_model / sigma_obs and angle arccos(r);
        the observation is the point (1, 0)."""
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt

        fig = plt.figure(figsize=(5.2, 4.8))
        ax = fig.add_subplot(111, projection="polar")
        ax.set_thetamin(0)
        ax.set_thetamax(90)
        table = self.metrics.drop(index="mean")
        smax = max(1.5, float(np.nanmax(table["sigma"].to_numpy(float), initial=1.0)) * 1.1)
        ticks = (0.0, 0.2, 0.4, 0.6, 0.8, 0.9, 0.95, 0.99)
        ax.set_thetagrids([math.degrees(math.acos(rr)) for rr in ticks],
                          labels=[f"{rr:g}" for rr in ticks], fontsize=8)
        th = np.linspace(0, math.pi / 2, 100)
        for rad in (0.5, 1.0):  # centred RMS difference contours around the observation
            x = 1 + rad * np.cos(np.linspace(0, math.pi, 100))
            y = rad * np.sin(np.linspace(0, math.pi, 100))
            ax.plot(np.arctan2(y, x), np.hypot(x, y), color="tab:green", lw=0.5, alpha=0.6)
        ax.plot(th, np.ones_like(th), "k--", lw=0.6)
        ax.plot([0], [1], "k*", ms=10, label="observed")
        for name, row in table.iterrows():
            if np.isfinite(row["r"]) and np.isfinite(row["sigma"]):
                ax.plot(math.acos(max(-1.0, min(1.0, row["r"]))), row["sigma"], "o", ms=5)
                ax.annotate(str(name), (math.acos(max(-1.0, min(1.0, row["r"]))), row["sigma"]),
                            fontsize=7, xytext=(3, 3), textcoords="offset points")
        ax.set_rmax(smax)
        ax.text(math.radians(-8), smax / 2, "standard deviation, model / observed",
                ha="center", va="top", fontsize=8)
        ax.text(math.radians(52), smax * 1.16, "correlation", rotation=-38, ha="center", fontsize=8)
        ax.set_title("Taylor diagram of the fitting period", fontsize=10, pad=18)
        fig.subplots_adjust(top=0.84)
        return fig


def _design(n: int, d: int, rng: np.random.Generator) -> np.ndarray:
    from scipy.stats import qmc
    if n <= 0:
        return np.zeros((0, d))
    sampler = qmc.LatinHypercube(d=d, seed=rng)
    return sampler.random(n)


def _design_size(budget: int, d: int) -> int:
    """Runs of the global design: about 40 % of the budget, at least 4 d + 4
    (or the whole budget when it is smaller)."""
    return min(budget, max(4 * d + 4, int(round(0.4 * budget))))


def _quadratic_minimum(points: np.ndarray, values: np.ndarray, centre: np.ndarray,
                       radius: float) -> np.ndarray | None:
    """The minimum within the trust region (a ball of ``radius`` about
    ``centre``, unit coordinates) of a quadratic fitted to the squares of
    the objective (near a fit the square of an error measure is close to a
    quadratic of the parameters) by least squares, every candidate weighted
    by its nearness to the centre; None when there are too few candidates
    or the quadratic has no minimum."""
    d = centre.size
    terms = 1 + d + d * (d + 1) // 2
    ok = np.isfinite(values)
    points, values = points[ok], values[ok]
    if len(values) < terms + 1:
        return None
    u = (points - centre) / radius
    dist = np.linalg.norm(u, axis=1)
    weight = np.exp(-0.125 * dist ** 2)  # a fall to 1/e two radii away
    keep = np.argsort(dist, kind="stable")[:max(3 * terms, 20)]
    u, weight = u[keep], weight[keep]
    cols = [np.ones(len(keep))] + [u[:, i] for i in range(d)]
    pairs = [(i, j) for i in range(d) for j in range(i, d)]
    cols += [u[:, i] * u[:, j] for i, j in pairs]
    design = np.column_stack(cols) * weight[:, None]
    coef, *_ = np.linalg.lstsq(design, values[keep] ** 2 * weight, rcond=None)
    g = coef[1:1 + d]
    h = np.zeros((d, d))
    for (i, j), c in zip(pairs, coef[1 + d:]):
        if i == j:
            h[i, i] = 2.0 * c
        else:
            h[i, j] = h[j, i] = c
    if np.any(np.linalg.eigvalsh(h) <= 0):
        return None
    step = -np.linalg.solve(h, g)
    norm = float(np.linalg.norm(step))
    if norm > 1.0:
        step /= norm
    return np.clip(centre + step * radius, 0.0, 1.0)


def _refinement_round(points: np.ndarray, values: np.ndarray, best: np.ndarray,
                      radius: float, room: int, rng: np.random.Generator) -> np.ndarray:
    """The points of one refinement round (unit coordinates), at most
    ``room``: the quadratic's minimum first, then best -+ radius along each
    of d orthogonal directions (turned at random each round, so that the
    probes do not line up with the parameters round after round); none that
    was already tried."""
    d = best.size
    batch = []
    quad = _quadratic_minimum(points, values, best, radius)
    if quad is not None:
        batch.append(quad)
    basis, _ = np.linalg.qr(rng.standard_normal((d, d)))
    for i in range(d):
        for sign in (-1.0, 1.0):
            batch.append(np.clip(best + sign * radius * basis[:, i], 0.0, 1.0))
    fresh = []
    for p in batch:
        seen = np.vstack([points] + fresh) if fresh else points
        if len(seen) == 0 or np.min(np.max(np.abs(seen - p), axis=1)) > 1e-9:
            fresh.append(p[None, :])
    return np.vstack(fresh)[:room] if fresh else np.zeros((0, d))


def _probes(best_unit: np.ndarray) -> np.ndarray:
    """The best point with each parameter in turn at the low and the high
    end of its range (unit coordinates)."""
    out = []
    for i in range(best_unit.size):
        for end in (0.0, 1.0):
            p = best_unit.copy()
            p[i] = end
            out.append(p)
    return np.array(out).reshape(-1, best_unit.size)


def calibrate(config, observed, transects, params: Mapping[str, object],
              metric: str = "rmse", period=None, client=None, budget: int = 200,
              seed: int = 0, workdir=None, overrides: Mapping | None = None,
              progress: bool = False, tolerance: float = 0.05) -> Calibration:
    """Fit the keys of ``params`` so that the model's shoreline at
    ``transects`` matches ``observed`` (a dates x transects table) by
    ``metric`` over ``period``, within ``budget`` runs.

    ``params`` maps each key to its range: (low, high) for one value along
    the whole coast on a linear scale, or a `Range` (a log scale, segments
    given by their ends or one per transect). ``overrides`` are fixed keys
    applied to every run. Runs go to ``client`` as ensembles (in threads
    of this process when None). ``tolerance``: how far above the best
    objective (a fraction of it) a candidate still counts as a fit, for
    the supported ranges. A parameter or override that is no key raises
    KeyError before anything runs; Ctrl-C cancels the runs and raises one
    KeyboardInterrupt.
    """
    from .config import check_keys, overrides_of
    from .ensemble import ensemble
    from .running import run

    check_keys(params)
    overrides_of(overrides)
    if metric not in METRIC_NAMES:
        raise ValueError(f"unknown metric {metric!r}; choose one of {', '.join(METRIC_NAMES)}")
    if not params:
        raise ValueError("give at least one parameter to calibrate")
    for key, bounds in params.items():
        _range_of(key, bounds)
    if budget < 1:
        raise ValueError("the budget must allow at least one run")
    obs = _normalise_observed(observed)
    fit_obs, rest_obs = split_period(obs, period)
    if fit_obs.dropna(how="all").empty:
        raise ValueError("no observation lies in the fitting period")
    fixed = dict(overrides or {})
    parameters, ends = _parameters(params, config, workdir, transects, fixed)
    names = [p.name for p in parameters]
    d = len(parameters)
    rng = np.random.default_rng(seed)
    span = np.array([p.high - p.low for p in parameters])

    rows: list[dict] = []
    probe_rows: list[dict] = []
    run_points: list[np.ndarray] = []  # every point run, search and probes, and its objective
    run_values: list[float] = []
    tried: list[np.ndarray] = []
    best_x, best_u, best_f, best_ds = None, None, math.inf, None
    if span.max(initial=0.0) == 0.0:
        budget = 1  # nothing to search: one run scores the given values

    def evaluate(unit_points: np.ndarray, round_no: int, probing: bool = False):
        """Runs the points; the search's candidates go into `rows` (and may
        be the best), the probes into `probe_rows`."""
        nonlocal best_x, best_u, best_f, best_ds
        unit_points = np.clip(unit_points, 0.0, 1.0)
        xs = [[p.value(u) for p, u in zip(parameters, point)] for point in unit_points]
        members = [{**fixed, **_overrides_of(parameters, ends, x)} for x in xs]
        ens = ensemble(config, members, client=client, variables=["shoreline"], workdir=workdir,
                       progress=progress)
        for i, x in enumerate(xs):
            err = str(ens["error"].values[i])
            f = math.inf
            if not err:
                mod, start = modelled_at(ens.isel(member=i), transects, fit_obs.index)
                f = objective(score(mod, fit_obs, start), metric)
            row = {**dict(zip(names, x)), "objective": f, "round": round_no, "error": err}
            run_points.append(unit_points[i])
            run_values.append(f)
            if probing:
                probe_rows.append(row)
                continue
            rows.append(row)
            tried.append(unit_points[i])
            if f < best_f:
                best_f, best_x, best_u, best_ds = f, list(x), unit_points[i].copy(), \
                    ens.isel(member=i)

    def probe(unit_points: np.ndarray) -> np.ndarray:
        """The objective at each point, run as probes where not run before."""
        def index(p):
            if not run_points:
                return -1
            gap = np.max(np.abs(np.array(run_points) - p), axis=1)
            return int(np.argmin(gap)) if gap.min() <= 1e-9 else -1
        fresh = [p for p in unit_points if index(p) < 0]
        fresh = [p for k, p in enumerate(fresh)
                 if all(np.max(np.abs(p - q)) > 1e-9 for q in fresh[:k])]
        if fresh:
            evaluate(np.array(fresh), -1, probing=True)
        return np.array([run_values[index(p)] for p in unit_points], dtype=float)

    design = _design_size(budget, d)
    evaluate(_design(design, d, rng), 0)
    radius = 0.5 / max(1.0, design ** (1.0 / d))
    round_no = 0
    stop_reason = ("nothing to search: every range is a single value" if not np.any(span > 0)
                   else "")
    while not stop_reason and best_x is not None:
        if len(rows) >= budget:
            stop_reason = f"the budget of {budget} runs is spent"
            break
        if radius <= 1e-4:
            stop_reason = ("converged: the trust region shrank below 1e-4 of the ranges "
                           "without a better candidate")
            break
        round_no += 1
        values = np.array([r["objective"] for r in rows])
        pts = _refinement_round(np.array(tried), values, best_u, radius,
                                budget - len(rows), rng)
        if len(pts) == 0:
            radius *= 0.5
            continue
        before, centre = best_f, best_u.copy()
        evaluate(pts, round_no)
        if not best_f < before:
            radius *= 0.5
        elif np.linalg.norm(best_u - centre) > 0.9 * radius:
            radius = min(2.0 * radius, 0.5)  # a full step that helped: take longer ones

    if best_x is None:
        raise RuntimeError("no candidate run completed; see the candidates' errors")
    if not stop_reason:
        stop_reason = f"the budget of {budget} runs is spent"

    # Along each parameter's line through the best point (the others at
    # their best): the ends of its range, how much the objective rises
    # there, and where it crosses the tolerance. Near the best the rise
    # grows as the square of the distance, so its square root is close to
    # linear: each of four steps places a run where the square root,
    # interpolated linearly between the nearest runs within and beyond the
    # tolerance, reaches it (exact for a quadratic). At most 10 runs per
    # parameter after the search, in 5 batches; a point run before is not
    # run again.
    allowed = tolerance * abs(best_f)
    rise = np.full((d, 2), np.nan)
    reach = np.tile([0.0, 1.0], (d, 1))
    if np.any(span > 0):
        rise = probe(_probes(best_u)).reshape(d, 2) - best_f
        inner = np.tile(best_u[:, None], (1, 2))
        inner_rise = np.zeros((d, 2))
        outer = reach.copy()
        outer_rise = rise.copy()
        beyond = ~(rise <= allowed) & (span > 0)[:, None]

        def crossing():
            a = np.sqrt(np.maximum(inner_rise, 0.0))
            b = np.sqrt(np.maximum(np.where(np.isfinite(outer_rise), outer_rise, np.inf), 0.0))
            with np.errstate(invalid="ignore", divide="ignore"):
                w = np.clip((math.sqrt(allowed) - a) / (b - a), 0.0, 1.0)
            return inner + np.where(np.isfinite(w), w, 0.0) * (outer - inner)

        for _ in range(4):
            sides = np.argwhere(beyond)
            at = crossing()
            points = []
            for i, side in sides:
                point = best_u.copy()
                ends_of = sorted((inner[i, side], outer[i, side]))
                margin = 0.02 * (ends_of[1] - ends_of[0])
                # Strictly inside the bracket, so that it shrinks.
                point[i] = min(max(at[i, side], ends_of[0] + margin), ends_of[1] - margin)
                points.append(point)
            for (i, side), point, r in zip(sides, points, probe(np.array(points)) - best_f):
                if r <= allowed:
                    inner[i, side], inner_rise[i, side] = point[i], r
                else:
                    outer[i, side], outer_rise[i, side] = point[i], r
        reach = np.where(beyond, crossing(), reach)
    columns = names + ["objective", "round", "error"]
    candidates = pd.DataFrame(rows, columns=columns)
    probes = pd.DataFrame(probe_rows, columns=columns)
    table, notes = _supported(parameters, pd.concat([candidates, probes]), best_x, best_f, rise,
                              reach, allowed)

    best = _overrides_of(parameters, ends, best_x)
    # The best run whole (the search kept its shoreline alone): run again on
    # this machine, as the candidate ran.
    dataset = run(config, overrides={**fixed, **best}, workdir=workdir)
    modelled, start = modelled_at(best_ds, transects, obs.index)
    table_fit = score(modelled_at(best_ds, transects, fit_obs.index)[0], fit_obs, start)
    table_rest = score(modelled_at(best_ds, transects, rest_obs.index)[0], rest_obs, start)
    return Calibration(best=best, objective=best_f, metric=metric, metrics=table_fit,
                       metrics_rest=table_rest, candidates=candidates, observed=obs,
                       modelled=modelled, period=period, extra={"fixed": fixed},
                       stop_reason=stop_reason, dataset=dataset, parameters=table, notes=notes,
                       probes=probes)


def _supported(parameters, candidates, best_x, best_f, rise, reach, allowed):
    """The table of the parameters and the notes on those the observations
    leave open. A run whose objective lies within `allowed` of the best is
    a fit as good as the data tell apart: a parameter's supported range
    spans the values of such runs and, along its line through the best
    point, the stretch `reach` (unit coordinates) where the objective stays
    within it; a parameter is undetermined when both ends of its range are
    such fits."""
    near = candidates[candidates["objective"] <= best_f + allowed]
    rows, notes = [], []
    for k, p in enumerate(parameters):
        values = np.concatenate([near[p.name].to_numpy(float),
                                 [p.value(reach[k, 0]), p.value(reach[k, 1]), best_x[k]]])
        probed = bool(np.all(np.isfinite(rise[k])))
        flat = probed and bool(np.all(rise[k] <= allowed)) and p.high > p.low
        rows.append({"parameter": p.name, "key": p.key, "segment": p.segment,
                     "first_cell": p.first, "last_cell": p.last, "low": p.low, "high": p.high,
                     "log": p.log, "best": float(best_x[k]),
                     "supported_low": float(values.min()), "supported_high": float(values.max()),
                     "line_low": p.value(reach[k, 0]), "line_high": p.value(reach[k, 1]),
                     "rise_low": rise[k, 0], "rise_high": rise[k, 1],
                     "determined": (not flat) if probed else None})
        if flat:
            notes.append(f"{p.name} is not determined by these observations")
    return pd.DataFrame(rows).set_index("parameter"), notes
