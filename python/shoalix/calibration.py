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
"""

from __future__ import annotations

import math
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


@dataclass
class Calibration:
    """The outcome of a calibration."""

    best: dict
    """The best overrides found (key -> value)."""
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

    def plot_transects(self, columns: int = 3):
        """Observed (dots) and modelled (line) positions at every transect,
        the fitting period shaded; returns the figure."""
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
                ax.axvspan(lo, hi, color="tab:blue", alpha=0.08, lw=0)
            row = self.metrics.loc[name]
            ax.set_title(f"{name}: RMSE {row['rmse']:.2f}, r {row['r']:.2f}", fontsize=9)
            ax.grid(alpha=0.3)
        for ax in list(axes.flat)[len(names):]:
            ax.set_visible(False)
        axes.flat[0].legend(fontsize=8)
        fig.autofmt_xdate()
        fig.suptitle(", ".join(f"{k} = {v:.4g}" for k, v in self.best.items()), fontsize=10)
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


def calibrate(config, observed, transects, params: Mapping[str, tuple[float, float]],
              metric: str = "rmse", period=None, client=None, budget: int = 200,
              seed: int = 0, workdir=None, overrides: Mapping | None = None,
              progress: bool = False) -> Calibration:
    """Fit the keys of ``params`` (key -> (low, high)) so that the model's
    shoreline at ``transects`` matches ``observed`` (a dates x transects
    table) by ``metric`` over ``period``, within ``budget`` runs.

    ``overrides`` are fixed keys applied to every run. Runs go to
    ``client`` as ensembles (in threads of this process when None). A
    parameter or override that is no key raises KeyError before anything
    runs; Ctrl-C cancels the runs and raises one KeyboardInterrupt.
    """
    from .config import check_keys, overrides_of
    from .ensemble import ensemble

    check_keys(params)
    overrides_of(overrides)
    if metric not in METRIC_NAMES:
        raise ValueError(f"unknown metric {metric!r}; choose one of {', '.join(METRIC_NAMES)}")
    if not params:
        raise ValueError("give at least one parameter to calibrate")
    names = list(params)
    low = np.array([float(params[k][0]) for k in names])
    high = np.array([float(params[k][1]) for k in names])
    if np.any(~np.isfinite(low)) or np.any(~np.isfinite(high)) or np.any(high < low):
        raise ValueError("each parameter needs finite bounds (low, high) with low <= high")
    if budget < 1:
        raise ValueError("the budget must allow at least one run")
    obs = _normalise_observed(observed)
    fit_obs, rest_obs = split_period(obs, period)
    if fit_obs.dropna(how="all").empty:
        raise ValueError("no observation lies in the fitting period")
    fixed = dict(overrides or {})
    d = len(names)
    rng = np.random.default_rng(seed)
    span = high - low

    rows: list[dict] = []
    best_x, best_f, best_ds = None, math.inf, None
    if span.max(initial=0.0) == 0.0:
        budget = 1  # nothing to search: one run scores the given values

    def evaluate(unit_points: np.ndarray, round_no: int):
        nonlocal best_x, best_f, best_ds
        xs = low + np.clip(unit_points, 0.0, 1.0) * span
        members = [{**fixed, **{k: float(v) for k, v in zip(names, x)}} for x in xs]
        ens = ensemble(config, members, client=client, variables=["shoreline"], workdir=workdir,
                       progress=progress)
        for i, x in enumerate(xs):
            err = str(ens["error"].values[i])
            f = math.inf
            if not err:
                mod, start = modelled_at(ens.isel(member=i), transects, fit_obs.index)
                f = objective(score(mod, fit_obs, start), metric)
            rows.append({**{k: float(v) for k, v in zip(names, x)}, "objective": f,
                         "round": round_no, "error": err})
            tried.append(np.clip(unit_points[i], 0.0, 1.0))
            if f < best_f:
                best_f, best_x, best_ds = f, x.copy(), ens.isel(member=i)

    tried: list[np.ndarray] = []
    evaluate(_design(_design_size(budget, d), d, rng), 0)
    radius = 0.5 / max(1.0, _design_size(budget, d) ** (1.0 / d))
    round_no = 0
    while len(rows) < budget and best_x is not None and radius > 1e-4 and np.any(span > 0):
        round_no += 1
        unit_best = (best_x - low) / np.where(span > 0, span, 1.0)
        values = np.array([r["objective"] for r in rows])
        pts = _refinement_round(np.array(tried), values, unit_best, radius, budget - len(rows),
                                rng)
        if len(pts) == 0:
            radius *= 0.5
            continue
        before = best_f
        evaluate(pts, round_no)
        if not best_f < before:
            radius *= 0.5
        elif np.linalg.norm((best_x - low) / np.where(span > 0, span, 1.0) - unit_best) \
                > 0.9 * radius:
            radius = min(2.0 * radius, 0.5)  # a full step that helped: take longer ones

    if best_x is None:
        raise RuntimeError("no candidate run completed; see the candidates' errors")
    best = {k: float(v) for k, v in zip(names, best_x)}
    modelled, start = modelled_at(best_ds, transects, obs.index)
    table_fit = score(modelled_at(best_ds, transects, fit_obs.index)[0], fit_obs, start)
    table_rest = score(modelled_at(best_ds, transects, rest_obs.index)[0], rest_obs, start)
    candidates = pd.DataFrame(rows, columns=names + ["objective", "round", "error"])
    return Calibration(best=best, objective=best_f, metric=metric, metrics=table_fit,
                       metrics_rest=table_rest, candidates=candidates, observed=obs,
                       modelled=modelled, period=period, extra={"fixed": fixed})
