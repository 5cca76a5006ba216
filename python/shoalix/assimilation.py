"""Shoreline data assimilation: an ensemble Kalman filter over the model's
shoreline and its coefficients, and free forecasts from the final ensemble.

    fit = shoalix.assimilate("case.cfg", observed, transects,
                             params={"K1": (0.1, 1.0), "TRENDRATE": (-3.0, 3.0)},
                             members=32, seed=1)
    fit.coefficients          # per cell: the analysed value and its 5-95 % range
    fit.analysis              # the shoreline at every analysis, prior and posterior, with spread
    fit.write_config("case_assimilated.cfg")
    fc = shoalix.forecast(fit)                 # every member on to the end of the run

The filter is the ensemble adjustment Kalman filter (a deterministic
ensemble square-root filter, one observation at a time). Each member is a `shoalix.Model` of the configuration with
its own coefficients (one value a segment of coast, held in a transformed
form so that they stay within their bounds). The members step to each
observation date; the observation operator is the crossing of the
member's shoreline with each transect (the intersection `at_transects`
uses); the update moves every member's shoreline, cross-shore position and
coefficients by the ensemble's covariances, tapered along the coast
(Gaspari-Cohn), and relaxes the posterior spread toward the prior's so
that the ensemble does not collapse. Members step in threads of this
process (the model releases the GIL) or as Dask actors, one member living
on one worker from start to end; only state vectors travel.
"""

from __future__ import annotations

import math
import os
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from typing import Mapping

import numpy as np
import pandas as pd
import xarray as xr

# The coefficients the filter can estimate: the per-cell or per-wall
# variables of the model that can be written between steps.
WALL_KEYS = ("K1", "K2", "THETADEL")
CELL_KEYS = ("CSA", "CSB", "CSCACC", "CSCERO", "TRENDRATE")
PARAM_KEYS = WALL_KEYS + CELL_KEYS
_TINY = 1e-9
LOGIT_REACH = 4.0


@dataclass(frozen=True)
class Param:
    """A coefficient in the filter's state: its key, bounds and the form
    the state holds it in ("logit": log((v - low) / (high - v)), any
    bounds; "log": log |v|, bounds of one sign, for values spanning
    decades)."""

    key: str
    low: float
    high: float
    form: str = "logit"

    @property
    def end_key(self) -> str:
        return "I" + self.key + "END"

    @property
    def on_walls(self) -> bool:
        return self.key in WALL_KEYS

    def to_state(self, v):
        v = np.asarray(v, dtype=float)
        if self.form == "log":
            return np.log(np.abs(v))
        u = np.clip((v - self.low) / (self.high - self.low), _TINY, 1.0 - _TINY)
        return np.log(u / (1.0 - u))

    def from_state(self, z):
        z = np.asarray(z, dtype=float)
        if self.form == "log":
            a, b = sorted((math.log(abs(self.low)), math.log(abs(self.high))))
            return math.copysign(1.0, self.low) * np.exp(np.clip(z, a, b))
        return self.low + (self.high - self.low) / (1.0 + np.exp(-np.clip(z, -50.0, 50.0)))

    def keep(self, z):
        """The state kept where the coefficient still acts: a logit form
        within +-LOGIT_REACH (1.8 % to 98.2 % of the range; beyond, the
        value hardly moves with the state and a member that went there
        would never come back)."""
        return np.clip(z, -LOGIT_REACH, LOGIT_REACH) if self.form == "logit" else z

    def draw(self, u):
        """Values at fractions `u` of the range (uniform in the state's form's
        scale)."""
        if self.form == "log":
            a, b = math.log(abs(self.low)), math.log(abs(self.high))
            return math.copysign(1.0, self.low) * np.exp(a + u * (b - a))
        return self.low + u * (self.high - self.low)


def parse_params(params: Mapping) -> list[Param]:
    """Param of each entry of {key: (low, high)} or {key: (low, high,
    form)}; ValueError for a key the filter cannot estimate or bounds that
    do not fit the form."""
    from .config import check_key
    out = []
    if not params:
        raise ValueError("give at least one coefficient to estimate")
    for name, bounds in params.items():
        key = check_key(name)
        if key not in PARAM_KEYS:
            raise ValueError(f"{key} cannot be estimated; choose among {', '.join(PARAM_KEYS)}")
        bounds = tuple(bounds)
        if len(bounds) not in (2, 3):
            raise ValueError(f"{key}: give (low, high) or (low, high, form)")
        low, high = float(bounds[0]), float(bounds[1])
        form = str(bounds[2]) if len(bounds) == 3 else "logit"
        if form not in ("logit", "log"):
            raise ValueError(f"{key}: the form is 'logit' or 'log', not {form!r}")
        if not (math.isfinite(low) and math.isfinite(high) and low < high):
            raise ValueError(f"{key}: the bounds need low < high, both finite")
        if form == "log" and not (low * high > 0):
            raise ValueError(f"{key}: a log form needs bounds of one sign, neither 0")
        out.append(Param(key, low, high, form))
    return out


def expand(values, ends, size):
    """Per-segment values over `size` cells or walls, as the model's reader
    spreads a key's segments: segment k from the cell after the previous
    end to its end `ends[k]`, the last one to the last point."""
    out = np.empty(size)
    start = 0
    for k, (v, e) in enumerate(zip(values, ends)):
        stop = size if k == len(ends) - 1 else int(e)
        out[start:stop] = v
        start = stop
    return out


def segment_ends(segments, nx: int, transect_cells) -> list[int]:
    """The last cell of each segment: "transects" one segment a transect
    (limits half-way between neighbouring transects' cells), "cells" one a
    cell, or the given last cells (ascending, the last NX)."""
    if isinstance(segments, str):
        if segments == "cells":
            return list(range(1, nx + 1))
        if segments != "transects":
            raise ValueError("segments is 'transects', 'cells' or a list of last cells")
        cells = sorted(set(int(c) for c in transect_cells))
        ends = [(a + b) // 2 for a, b in zip(cells[:-1], cells[1:])]
        return ends + [nx]
    ends = [int(e) for e in segments]
    if not ends or ends[-1] != nx or any(b <= a for a, b in zip(ends[:-1], ends[1:])) or ends[0] < 1:
        raise ValueError(f"segment ends must rise from 1 and the last be NX = {nx}")
    return ends


def gaspari_cohn(distance, c: float):
    """The Gaspari-Cohn fifth-order taper of half-width `c` (1 at 0, 0 from
    2 c on; Gaspari and Cohn 1999, eq. 4.10)."""
    r = np.abs(np.asarray(distance, dtype=float)) / c if c > 0 and math.isfinite(c) else \
        np.zeros_like(np.asarray(distance, dtype=float))
    out = np.zeros_like(r)
    a = r <= 1.0
    b = (r > 1.0) & (r < 2.0)
    ra = r[a]
    out[a] = -0.25 * ra ** 5 + 0.5 * ra ** 4 + 0.625 * ra ** 3 - 5.0 / 3.0 * ra ** 2 + 1.0
    rb = r[b]
    out[b] = (rb ** 5 / 12.0 - 0.5 * rb ** 4 + 0.625 * rb ** 3 + 5.0 / 3.0 * rb ** 2
              - 5.0 * rb + 4.0 - 2.0 / (3.0 * rb))
    return out


def inflation_factor(HX, y, r_var, largest: float = 3.0) -> float:
    """The factor on the prior's anomalies that makes the ensemble's spread
    in observation space account for the innovations: the square root of
    (mean squared innovation - mean observation error variance) / mean
    ensemble variance, from 1 (no deflation) to `largest` (Li, Kalnay and
    Miyoshi 2009, one value an analysis)."""
    d = y - HX.mean(axis=1)
    spread = float(np.mean(HX.var(axis=1, ddof=1)))
    if spread <= 0.0:
        return 1.0
    ratio = (float(np.mean(d ** 2)) - float(np.mean(r_var))) / spread
    return float(np.clip(math.sqrt(max(ratio, 1.0)), 1.0, largest))


def eakf_update(X, HX, y, r_var, rho_xy, rho_yy, relax: float = 0.0):
    """The ensemble adjustment Kalman filter's analysis (Anderson 2001),
    one observation after another.

    X: the state (n x N members), HX: the members' observed values (m x N),
    y: the observations (m), r_var: their error variances (m), rho_xy
    (n x m) and rho_yy (m x m): the localisation tapers of the state-
    observation and observation-observation covariances. For each
    observation the members' predicted values are moved to the Kalman
    filter's posterior mean and spread by shifting and shrinking them
    (no perturbed observations: no sampling noise added), and every state
    element, and the predictions of the observations still to come, by
    its regression on that prediction, tapered. `relax` relaxes the
    posterior spread of each state element toward the prior's (0: none,
    1: the prior spread kept; Whitaker and Hamill 2012). Returns the
    analysed state (n x N)."""
    Xa = np.array(X, dtype=float, copy=True)
    Ya = np.array(HX, dtype=float, copy=True)
    n_members = Xa.shape[1]
    for j in range(len(y)):
        h = Ya[j]
        mean = h.mean()
        var = h.var(ddof=1)
        if not var > 0.0:
            continue
        post_var = 1.0 / (1.0 / var + 1.0 / r_var[j])
        post_mean = post_var * (mean / var + y[j] / r_var[j])
        dh = post_mean + math.sqrt(post_var / var) * (h - mean) - h
        anomaly = (h - mean) / (var * (n_members - 1))
        gain_x = ((Xa - Xa.mean(axis=1, keepdims=True)) @ anomaly) * rho_xy[:, j]
        gain_y = ((Ya - Ya.mean(axis=1, keepdims=True)) @ anomaly) * rho_yy[:, j]
        Xa += gain_x[:, None] * dh[None, :]
        Ya += gain_y[:, None] * dh[None, :]
    if relax > 0.0:
        sb = X.std(axis=1, ddof=1)
        mean = Xa.mean(axis=1, keepdims=True)
        sa = (Xa - mean).std(axis=1, ddof=1)
        factor = np.where(sa > 0, relax * (sb - sa) / np.where(sa > 0, sa, 1.0) + 1.0, 1.0)
        Xa = mean + (Xa - mean) * factor[:, None]
    return Xa


class Member:
    """One member of the ensemble: a model of the configuration with the
    member's coefficients, stepped from analysis to analysis. Lives in
    this process or, as a Dask actor, on one worker for the whole
    assimilation."""

    def __init__(self, payload, overrides):
        from .model import Model
        self.model = Model.from_payload(payload, overrides)
        names = self.model.get_input_var_names()
        self.cross_shore = "cross_shore_position" in names

    def advance(self, hours: float):
        """Steps to `hours` (no step when the model is there already);
        returns the shoreline and the cross-shore position (empty without
        the cross-shore response) and the time reached."""
        m = self.model
        if hours > m.get_current_time():
            m.update_until(min(hours, m.get_end_time()))
        cs = m.get_value("cross_shore_position") if self.cross_shore else np.zeros(0)
        return m.get_value("shoreline"), cs, m.get_current_time()

    def put(self, shoreline, cross_shore, coefficients: dict):
        """Takes up an analysis: the shoreline (kept seaward of the line
        that holds it), the cross-shore position and each coefficient's
        values on its grid."""
        m = self.model
        for key, values in coefficients.items():
            m.set_value(key, values)
        if self.cross_shore:
            m.set_value("cross_shore_position", cross_shore)
        m.set_value("shoreline", np.maximum(shoreline, m.get_value("seawall_line")))

    def save(self) -> bytes:
        return self.model.save_state()

    def warnings(self) -> list:
        return list(self.model.warnings)


class _ThreadMembers:
    """The members in threads of this process (as many at a time as cores)."""

    def __init__(self, payload, overrides):
        self.pool = ThreadPoolExecutor(max_workers=max(1, min(len(overrides), os.cpu_count() or 1)),
                                       thread_name_prefix="shoalix-member")
        self.members = list(self.pool.map(lambda ov: Member(payload, ov), overrides))

    def call(self, method, args):
        return list(self.pool.map(lambda ma: getattr(ma[0], method)(*ma[1]),
                                  zip(self.members, args)))

    def close(self):
        self.pool.shutdown(wait=True, cancel_futures=True)
        self.members = []


class _DaskMembers:
    """The members as Dask actors, dealt in turn to the client's workers
    (sorted by address) and kept there."""

    def __init__(self, client, payload, overrides):
        workers = sorted(client.scheduler_info()["workers"])
        if not workers:
            raise RuntimeError("the Dask cluster has no workers")
        [shared] = client.scatter([payload], broadcast=True, hash=False)
        self.client = client
        self.futures = [client.submit(Member, shared, ov, actor=True,
                                      workers=[workers[i % len(workers)]],
                                      allow_other_workers=False, pure=False,
                                      key=f"shoalix-member-{i + 1}-{os.urandom(4).hex()}")
                        for i, ov in enumerate(overrides)]
        self.members = [f.result() for f in self.futures]
        self.shared = shared
        self.placement = [workers[i % len(workers)] for i in range(len(overrides))]

    def call(self, method, args):
        pending = [getattr(m, method)(*a) for m, a in zip(self.members, args)]
        return [p.result() for p in pending]

    def close(self):
        self.members = []
        self.client.cancel(self.futures + [self.shared])
        self.futures = []


def _members(client, payload, overrides):
    return _ThreadMembers(payload, overrides) if client is None else \
        _DaskMembers(client, payload, overrides)


def _observation_error(obs_error, names):
    """The error standard deviation of each observed transect, or None to
    estimate it."""
    if obs_error is None:
        return None
    if isinstance(obs_error, Mapping) or isinstance(obs_error, pd.Series):
        table = {str(k): float(v) for k, v in dict(obs_error).items()}
        missing = [n for n in names if n not in table]
        if missing:
            raise ValueError(f"no observation error for transect(s) {', '.join(missing)}")
        sd = np.array([table[n] for n in names])
    else:
        sd = np.full(len(names), float(obs_error))
    if not np.all(np.isfinite(sd)) or np.any(sd <= 0):
        raise ValueError("observation errors must be finite and above 0")
    return sd


@dataclass
class Assimilation:
    """The outcome of `assimilate`."""

    params: list
    """The coefficients estimated (shoalix.assimilate.Param)."""
    ends: list
    """The last cell of each segment of coast the coefficients are held on."""
    coefficients: xr.Dataset
    """Per cell: for each key its analysed value (the ensemble's central
    value), ``KEY_low`` and ``KEY_high`` (the 5 and 95 % quantiles of the
    members) and ``KEY_members`` (member, cell)."""
    analysis: xr.Dataset
    """At every analysis date: the shoreline before (``_prior``) and after
    the update, ensemble mean and spread (time, cell); the same at the
    transects with the observations; the coefficients per segment; the
    observation error used."""
    best: dict
    """The keys of the calibrated configuration: each coefficient's values
    per segment and its segment ends (its ``I...END`` key), with the fixed
    overrides."""
    config: str
    workdir: str | None
    payload: dict = field(repr=False, default=None)
    member_overrides: list = field(repr=False, default_factory=list)
    states: list = field(repr=False, default_factory=list)
    """Each member's whole state after the last analysis (bytes)."""
    shorelines: np.ndarray = field(repr=False, default=None)
    """Each member's analysed shoreline at the last analysis (member, cell)."""
    cross_shore: np.ndarray = field(repr=False, default=None)
    member_values: dict = field(repr=False, default_factory=dict)
    """Each key's analysed values per member and segment (member, segment)."""
    warnings: list = field(default_factory=list)
    workers: list = field(default_factory=list)
    """The Dask worker each member lived on (empty in threads)."""

    def write_config(self, target) -> None:
        """The configuration with the analysed coefficients written as the
        model's keys (values per segment and segment ends); every other line
        as it was."""
        from .config import write_config_values
        write_config_values(self.config, self.best, target, workdir=self.workdir)


def _draws(params, n_seg, n_members, rng):
    """Latin-hypercube fractions of each coefficient's range per segment,
    kept 5 % off the bounds: (param, segment, member)."""
    u = (rng.permuted(np.tile(np.arange(n_members), (len(params) * n_seg, 1)), axis=1)
         + rng.random((len(params) * n_seg, n_members))) / n_members
    return (0.05 + 0.9 * u).reshape(len(params), n_seg, n_members)


def _segment_overrides(params, ends, values) -> dict:
    """The keys of coefficients `values` ({key: per-segment values})."""
    out = {}
    for p in params:
        v = [float(x) for x in values[p.key]]
        out[p.key] = v if len(v) > 1 else v[0]
        out[p.end_key] = [int(e) for e in ends] if len(ends) > 1 else int(ends[0])
    return out


def assimilate(config, observed, transects, params: Mapping, members: int = 32,
               client=None, seed: int = 0, obs_error=None, segments="transects",
               localisation: float | None = None, relax: float = 0.2, inflate: bool = False,
               overrides: Mapping | None = None, workdir=None) -> Assimilation:
    """Assimilate observed shorelines into an ensemble of the model with an
    ensemble Kalman filter, estimating coefficients along the coast.

    observed: dates x transects (as read_shorelines gives, or a DataFrame);
    transects: as read_transects gives. params: {key: (low, high)} or
    {key: (low, high, "log")} of K1, K2, THETADEL, CSA, CSB, CSCACC,
    CSCERO, TRENDRATE; each is held per segment of coast: ``segments``
    "transects" (one a transect, limits half-way between them), "cells"
    (one a cell) or the last cell of each segment. ``members`` is the
    ensemble's size; ``seed`` makes the draws repeatable (the same seed
    gives the same result in threads and on any Dask cluster).

    obs_error: the observations' error standard deviation (one value, or
    one per transect ID), in the run's length unit; None estimates it from
    the innovations as the filter goes (Desroziers et al. 2005).
    localisation: the half-width c of the Gaspari-Cohn taper on alongshore
    distance (covariances vanish beyond 2 c); None takes the median
    spacing of the transects; ``math.inf`` none. relax: relaxation of the
    posterior spread toward the prior's (0 to 1). inflate: multiply the
    prior's spread before each update by the factor that makes it account
    for the innovations (1 to 3). overrides: keys fixed for
    every member. client: a distributed.Client (members as actors on its
    workers), else threads of this process.
    """
    from .calibration import _normalise_observed
    from .config import overrides_of
    from .ensemble import pack
    from .transects import crossings, model_ends

    plist = parse_params(params)
    fixed = dict(overrides or {})
    overrides_of(fixed)
    if members < 2:
        raise ValueError("an ensemble Kalman filter needs at least two members")
    if not 0.0 <= relax <= 1.0:
        raise ValueError("relax lies between 0 and 1")
    obs = _normalise_observed(observed)
    names = [str(n) for n in transects.index]
    unknown = [c for c in obs.columns if c not in names]
    if unknown:
        raise ValueError(f"observations at transect(s) not given: {', '.join(unknown)}")
    obs = obs[[n for n in names if n in obs.columns]].dropna(how="all")
    rng = np.random.default_rng(seed)

    # A model of the configuration in this process: the grid, the frame and
    # the model time of each date.
    payload, (probe_ov,) = pack(config, workdir, [fixed])
    probe = Member(payload, probe_ov).model
    nx = probe.get_grid_size(0)
    x = probe.get_grid_x(0)
    frame = probe.configuration.frame
    ends_xy = model_ends(transects.loc[list(obs.columns)], frame)
    transect_x = np.array([0.5 * (land[0] + sea[0]) for land, sea in ends_xy])
    transect_cells = [int(np.argmin(np.abs(x - tx))) + 1 for tx in transect_x]
    ends = segment_ends(segments, nx, transect_cells)
    n_seg = len(ends)
    hours = np.array([probe.time_of(t) for t in obs.index])
    keep = (hours >= 0) & (hours <= probe.get_end_time())
    obs, hours = obs[keep], hours[keep]
    if obs.empty:
        raise ValueError("no observation lies within the run")
    sd = _observation_error(obs_error, list(obs.columns))

    starts = [0] + list(ends[:-1])
    seg_x = np.array([x[a:b].mean() for a, b in zip(starts, ends)])
    if localisation is None:
        spacing = np.diff(np.sort(transect_x))
        localisation = float(np.median(spacing)) if spacing.size else math.inf
    u = _draws(plist, n_seg, members, rng)
    values = {p.key: p.draw(u[k]) for k, p in enumerate(plist)}  # (segment, member)
    member_ov = [{**fixed, **_segment_overrides(plist, ends, {k: v[:, i] for k, v in values.items()})}
                 for i in range(members)]
    payload, packed = pack(config, workdir, member_ov)
    Z = np.vstack([p.to_state(values[p.key]) for p in plist])  # (param*segment, member)

    ens = _members(client, payload, packed)
    series = []
    r_sum = r_count = 0.0
    try:
        for t, h in zip(obs.index, hours):
            got = ens.call("advance", [(float(h),)] * members)
            Y = np.column_stack([g[0] for g in got])
            C = np.column_stack([g[1] for g in got])
            with_cs = C.shape[0] > 0
            y_all = obs.loc[t].to_numpy(float)
            HX_all = np.vstack([crossings(x, Y.T, land, sea) for land, sea in ends_xy])
            use = np.isfinite(y_all) & np.all(np.isfinite(HX_all), axis=1)
            record = {"time": t, "model_time": float(np.mean([g[2] for g in got])),
                      "Y_b": Y, "HX_b": HX_all, "y": y_all, "Z_b": Z.copy(), "inflation": 1.0}
            if use.any():
                y, HX = y_all[use], HX_all[use]
                d_ob = y - HX.mean(axis=1)
                if sd is not None:
                    r_var = sd[use] ** 2
                elif r_count > 0:
                    r_var = np.full(use.sum(), max(r_sum / r_count, 1e-4))
                else:
                    # Nothing to go by yet: the whole innovation, an upper bound.
                    r_var = np.full(use.sum(), max(float(np.mean(d_ob ** 2)), 1e-4))
                obs_x = np.array([land[0] + (sea[0] - land[0]) * yy / np.hypot(*(sea - land))
                                  for (land, sea), yy in zip(np.asarray(ends_xy)[use], y)])
                loc = np.concatenate([x] + ([x] if with_cs else []) + [seg_x] * len(plist))
                rho_xy = gaspari_cohn(loc[:, None] - obs_x[None, :], localisation) \
                    if math.isfinite(localisation) else np.ones((loc.size, y.size))
                rho_yy = gaspari_cohn(obs_x[:, None] - obs_x[None, :], localisation) \
                    if math.isfinite(localisation) else np.ones((y.size, y.size))
                X = np.vstack([Y] + ([C] if with_cs else []) + [Z])
                if inflate:
                    lam = inflation_factor(HX, y, r_var)
                    X = X.mean(axis=1, keepdims=True) + lam * (X - X.mean(axis=1, keepdims=True))
                    HX = HX.mean(axis=1, keepdims=True) + lam * (HX - HX.mean(axis=1, keepdims=True))
                    record["inflation"] = lam
                Xa = eakf_update(X, HX, y, r_var, rho_xy, rho_yy, relax)
                Y = Xa[:nx]
                C = Xa[nx:2 * nx] if with_cs else C
                Z = np.vstack([p.keep(z) for p, z in zip(
                    plist, np.split(Xa[(2 if with_cs else 1) * nx:], len(plist)))])
                HX_a = np.vstack([crossings(x, Y.T, land, sea) for land, sea in ends_xy])
                d_oa = y - np.nanmean(HX_a[use], axis=1)
                r_sum += float(np.sum(d_oa * d_ob))
                r_count += y.size
                record["r_var"] = float(np.mean(r_var))
                coeffs = _on_grids(plist, Z, ends, nx)
                ens.call("put", [(Y[:, i], C[:, i], {k: v[:, i] for k, v in coeffs.items()})
                                 for i in range(members)])
                # What the members took (a shoreline held by a seawall stays there).
                Y = np.column_stack([g[0] for g in ens.call("advance", [(float(h),)] * members)])
            else:
                record["r_var"] = np.nan
            record.update(Y_a=Y, HX_a=np.vstack([crossings(x, Y.T, land, sea)
                                                 for land, sea in ends_xy]), Z_a=Z.copy())
            series.append(record)
        states = ens.call("save", [()] * members)
        placement = list(getattr(ens, "placement", []))
        found = ens.call("warnings", [()] * members)
    finally:
        ens.close()

    member_values = {p.key: p.from_state(Z[k * n_seg:(k + 1) * n_seg]).T
                     for k, p in enumerate(plist)}
    central = {p.key: p.from_state(Z[k * n_seg:(k + 1) * n_seg].mean(axis=1))
               for k, p in enumerate(plist)}
    best = {**fixed, **_segment_overrides(plist, ends, central)}
    texts = []
    for f in found:
        texts += [w for w in f if w not in texts]
    return Assimilation(
        params=plist, ends=ends,
        coefficients=_coefficients(plist, ends, nx, x, central, member_values),
        analysis=_analysis(series, plist, ends, x, list(obs.columns), seg_x),
        best=best, config=os.path.abspath(os.fspath(config)),
        workdir=None if workdir is None else os.path.abspath(os.fspath(workdir)),
        payload=payload, member_overrides=packed, states=states,
        shorelines=Y.T.copy(), cross_shore=C.T.copy(), member_values=member_values,
        warnings=texts, workers=placement)


def _on_grids(plist, Z, ends, nx):
    """Each coefficient's values per member on its grid: (points, member)."""
    n_seg = len(ends)
    out = {}
    for k, p in enumerate(plist):
        v = p.from_state(Z[k * n_seg:(k + 1) * n_seg])
        size = nx + 1 if p.on_walls else nx
        out[p.key] = np.column_stack([expand(v[:, i], ends, size) for i in range(v.shape[1])])
    return out


def _coefficients(plist, ends, nx, x, central, member_values):
    ds = xr.Dataset(coords={"cell": np.arange(1, nx + 1), "x": ("cell", x)})
    for p in plist:
        per_member = np.vstack([expand(v, ends, nx) for v in member_values[p.key]])
        ds[p.key] = ("cell", expand(central[p.key], ends, nx))
        ds[p.key + "_low"] = ("cell", np.quantile(per_member, 0.05, axis=0))
        ds[p.key + "_high"] = ("cell", np.quantile(per_member, 0.95, axis=0))
        ds[p.key + "_members"] = (("member", "cell"), per_member)
        ds[p.key].attrs["long_name"] = f"analysed {p.key} (the ensemble's central value)"
    ds = ds.assign_coords(member=np.arange(1, len(next(iter(member_values.values()))) + 1),
                          segment_end=("segment", np.asarray(ends)))
    ds.attrs["segment_ends"] = " ".join(str(e) for e in ends)
    return ds


def _analysis(series, plist, ends, x, names, seg_x):
    n_seg = len(ends)
    t = pd.DatetimeIndex([r["time"] for r in series])

    def stack(key, f):
        return np.stack([f(r[key]) for r in series])

    mean = lambda a: np.nanmean(a, axis=1)  # noqa: E731
    spread = lambda a: np.nanstd(a, axis=1, ddof=1)  # noqa: E731
    ds = xr.Dataset(
        {"shoreline_prior": (("time", "cell"), stack("Y_b", mean)),
         "shoreline_prior_spread": (("time", "cell"), stack("Y_b", spread)),
         "shoreline": (("time", "cell"), stack("Y_a", mean)),
         "shoreline_spread": (("time", "cell"), stack("Y_a", spread)),
         "observed": (("time", "transect"), np.stack([r["y"] for r in series])),
         "at_transects_prior": (("time", "transect"), stack("HX_b", mean)),
         "at_transects_prior_spread": (("time", "transect"), stack("HX_b", spread)),
         "at_transects": (("time", "transect"), stack("HX_a", mean)),
         "at_transects_spread": (("time", "transect"), stack("HX_a", spread)),
         "observation_error": ("time", np.sqrt([r["r_var"] for r in series])),
         "inflation": ("time", [r["inflation"] for r in series]),
         "model_time": ("time", [r["model_time"] for r in series])},
        coords={"time": t.values, "cell": np.arange(1, len(x) + 1), "x": ("cell", x),
                "transect": names, "segment": np.arange(1, n_seg + 1),
                "segment_x": ("segment", seg_x)})
    for k, p in enumerate(plist):
        rows = slice(k * n_seg, (k + 1) * n_seg)
        for which, key in (("", "Z_a"), ("_prior", "Z_b")):
            values = np.stack([p.from_state(r[key][rows]) for r in series])  # time, seg, member
            ds[p.key + which] = (("time", "segment"), np.stack(
                [p.from_state(r[key][rows].mean(axis=1)) for r in series]))
            ds[p.key + which + "_low"] = (("time", "segment"), np.quantile(values, 0.05, axis=2))
            ds[p.key + which + "_high"] = (("time", "segment"), np.quantile(values, 0.95, axis=2))
    ds["observation_error"].attrs["long_name"] = "standard deviation of the observation error used"
    ds["inflation"].attrs["long_name"] = "factor on the prior ensemble's anomalies before the update"
    ds["model_time"].attrs.update(units="h", long_name="the model time the members reached")
    return ds


def forecast_member(payload, overrides, state, restart, end, variables):
    """One member's free run: from its saved state (`state`), or, with a
    configuration of its own, from its analysed shoreline and cross-shore
    position (`restart`), to `end` (a date; None: the end of the run).
    Returns ``(dataset, "", warnings)`` or ``(None, message, [])``."""
    from .model import Model
    from .running import RunError
    try:
        model = Model.from_payload(payload, overrides)
        if state is not None:
            model.restore_state(state)
        else:
            shoreline, cross_shore = restart
            if len(cross_shore) and "cross_shore_position" in model.get_input_var_names():
                model.set_value("cross_shore_position", cross_shore)
            model.set_value("shoreline", np.maximum(shoreline, model.get_value("seawall_line")))
        model.update_until(model.get_end_time() if end is None else
                           min(model.time_of(end), model.get_end_time()))
        ds = model.dataset()
    except (RunError, ValueError) as err:
        return None, str(err) or "the run stopped", []
    if variables is not None:
        ds = ds[list(variables)]
    return ds.load(), "", [{"text": w, "count": 1} for w in model.warnings]


def forecast(fit: Assimilation, end=None, config=None, overrides: Mapping | None = None,
             client=None, variables=None, q=(0.05, 0.5, 0.95), workdir=None) -> xr.Dataset:
    """Every member of the final ensemble of `fit` run freely on.

    Without ``config`` each member goes on from its state after the last
    analysis under the waves of the assimilated configuration, to ``end``
    (a date) or the end of the run. With ``config`` (a configuration of
    the same coast whose start date is the last analysis date, with the
    future wave series, say) each member runs it with its own analysed
    coefficients, starting from its analysed shoreline and cross-shore
    position; ``overrides`` are added to its keys.

    Returns the members' datasets along ``member`` as shoalix.ensemble gives
    them (gaps for a member whose run stopped, its message in ``error``),
    with each member's coefficients per segment as coordinates
    (``KEY_segments`` (member, segment)) and ``VARIABLE_quantiles``
    (quantile, ...) of each variable over the members at ``q`` (the
    median at 0.5)."""
    from .ensemble import _stack, _warn_members, pack, quantiles

    n = len(fit.states)
    if config is None:
        if overrides:
            raise ValueError("overrides need a configuration of their own (config=)")
        jobs = [(fit.payload, fit.member_overrides[i], fit.states[i], None) for i in range(n)]
    else:
        extra = dict(overrides or {})
        member_ov = [{**extra, **_segment_overrides(
            fit.params, fit.ends, {k: v[i] for k, v in fit.member_values.items()})}
            for i in range(n)]
        payload, packed = pack(config, workdir, member_ov)
        jobs = [(payload, packed[i], None, (fit.shorelines[i], fit.cross_shore[i]))
                for i in range(n)]
    variables = None if variables is None else list(variables)
    if client is None:
        with ThreadPoolExecutor(max_workers=max(1, min(n, os.cpu_count() or 1)),
                                thread_name_prefix="shoalix-member") as pool:
            results = list(pool.map(lambda j: forecast_member(*j, end, variables), jobs))
    else:
        futures = [client.submit(forecast_member, *j, end, variables, pure=False,
                                 key=f"shoalix-forecast-{i + 1}-{os.urandom(4).hex()}")
                   for i, j in enumerate(jobs)]
        results = client.gather(futures)
    _warn_members(results)
    ens = _stack(results, [{} for _ in range(n)])
    ens = ens.assign_coords(segment_end=("segment", np.asarray(fit.ends)))
    for key, v in fit.member_values.items():
        ens = ens.assign_coords({key + "_segments": (("member", "segment"), v)})
    stacked = [v for v in ens.data_vars if "member" in ens[v].dims
               and np.issubdtype(ens[v].dtype, np.number) and ens[v].size > 0]
    band = quantiles(ens[stacked], q)
    for name in band.data_vars:
        ens[name + "_quantiles"] = band[name]
    return ens
