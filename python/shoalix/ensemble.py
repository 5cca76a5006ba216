"""Ensembles of runs: in threads of this process, or as Dask tasks.

Without a client the members run in threads of this process, as many at
a time as the machine has cores: the model releases the GIL, so they run
side by side, and no process is spawned (a script needs no
``if __name__ == "__main__":`` guard). With a ``distributed.Client`` one
task is one run. It carries the configuration text and the bytes of every
input file the configuration names (as the model's own reader finds
them), so a worker needs no shared disk: it writes them into a private
temporary folder under flat names of its own making (the configuration's
lines are rewritten to those names) and runs there, in memory. What comes
back is the run's dataset, cut to the variables asked for, or the message
of a run that stopped.

Ctrl-C while an ensemble runs cancels every member not yet finished (the
running ones stop within a fraction of a second in threads) and raises one
KeyboardInterrupt.
"""

from __future__ import annotations

import os
import re
import sys
import tempfile
import threading
import time
import warnings
from concurrent.futures import FIRST_COMPLETED, ThreadPoolExecutor, wait
from pathlib import Path
from typing import Iterable, Mapping, Sequence

import numpy as np
import pandas as pd
import xarray as xr

from .config import Overrides, overrides_of, read_config


class _Shipment:
    """The input files of a configuration, read once, under flat names."""

    def __init__(self):
        self.files: dict[str, bytes] = {}
        self._names: dict[Path, str] = {}

    def name_for(self, path: str) -> str:
        path = Path(path).resolve()
        if path not in self._names:
            flat = f"in{len(self._names) + 1:03d}_{re.sub(r'[^A-Za-z0-9._-]', '_', path.name)}"
            self._names[path] = flat
            if path.is_file():
                self.files[flat] = path.read_bytes()
        return self._names[path]


def _rewritten(f: dict, flat: str) -> str:
    """The line of a file key as the reader took it, naming `flat` instead."""
    if f["item"] == 0:
        return f"{f['key']}: {flat}"
    items = list(f["items"])
    items[f["item"] - 1] = flat
    return f"{f['key']}: {' '.join(items)}"


def _line_count(text: str) -> int:
    lines = text.split("\n")
    return len(lines) - (1 if lines[-1] == "" else 0)


def pack(config: str | os.PathLike, workdir: str | os.PathLike | None = None,
         members: Sequence[Mapping] = ()) -> tuple[dict, list[Overrides]]:
    """The payload of an ensemble: the configuration text with every input
    file renamed to a flat name, and those files' bytes; and the members'
    overrides (as shoalix.config.Overrides) with any file they name renamed
    the same way. The files are those the model's reader finds named, taken
    relative to ``workdir`` when given, else to the configuration's
    folder."""
    config = Path(config)
    base = Path(workdir) if workdir is not None else config.parent
    conf = read_config(config, workdir=base)
    ship = _Shipment()
    text = conf.text.decode("latin-1")
    lines = text.split("\n")
    for f in conf.input_files():
        lines[f["line"] - 1] = _rewritten(f, ship.name_for(f["path"]))
    first_extra = _line_count(text) + 1
    packed_members = []
    for member in members:
        extra = overrides_of(member)
        if extra.lines:
            extra_lines = extra.lines.split("\n")
            for f in read_config(config, workdir=base, overrides=extra).input_files():
                if f["line"] >= first_extra:
                    extra_lines[f["line"] - first_extra] = _rewritten(f, ship.name_for(f["path"]))
            extra = Overrides("\n".join(extra_lines), extra.replaced)
        packed_members.append(extra)
    text = "\n".join(lines)
    payload = {"name": config.name, "text": text if text.endswith("\n") else text + "\n",
               "files": ship.files}
    return payload, packed_members


def _cut(ds, variables):
    if variables is not None:
        ds = ds[list(variables)]
    return ds.load()


def run_packed(payload: dict, overrides=None, variables: Sequence[str] | None = None):
    """Run one member from a payload in a private folder; returns
    ``(dataset, "", warnings)`` or ``(None, message, [])`` for a run that
    stopped."""
    from .running import RunError, run_model  # the compiled core loads on the worker

    with tempfile.TemporaryDirectory(prefix="shoalix-") as tmp:
        folder = Path(tmp)
        for name, data in payload["files"].items():
            (folder / name).write_bytes(data)
        try:
            ds, found = run_model(str(folder / payload["name"]), payload["text"].encode("latin-1"),
                                  str(folder), False, overrides)
        except RunError as err:
            return None, err.message or "the run stopped", []
        return _cut(ds, variables), "", found


def _members_list(members) -> list[dict]:
    if isinstance(members, pd.DataFrame):
        out = []
        for _, row in members.iterrows():
            out.append({k: (v.item() if hasattr(v, "item") else v)
                        for k, v in row.items() if not (isinstance(v, float) and np.isnan(v))})
        return out
    return [dict(m) for m in members]


class _Progress:
    """A line on standard error counting the members that finished."""

    def __init__(self, total: int, on: bool):
        self.total, self.done, self.on = total, 0, on

    def step(self):
        self.done += 1
        if self.on:
            print(f"\rshoalix: {self.done}/{self.total} members", end="", file=sys.stderr,
                  flush=True)
            if self.done == self.total:
                print(file=sys.stderr)


def _in_threads(config, workdir, members: list[dict], variables, progress: bool):
    """Every member in threads of this process (as many at a time as there
    are cores). Ctrl-C cancels the members and raises KeyboardInterrupt."""
    from .running import RunError, configuration_bytes, run_model

    path, text = configuration_bytes(config)
    base = os.path.abspath(os.fspath(workdir)) if workdir is not None else os.path.dirname(path)
    cancel = threading.Event()

    def one(member):
        try:
            ds, found = run_model(path, text, base, False, member, cancel)
        except RunError as err:
            return None, err.message or "the run stopped", []
        return _cut(ds, variables), "", found

    bar = _Progress(len(members), progress)
    pool = ThreadPoolExecutor(max_workers=max(1, min(len(members), os.cpu_count() or 1)),
                              thread_name_prefix="shoalix-member")
    futures = [pool.submit(one, m) for m in members]
    try:
        pending = set(futures)
        while pending:
            done, pending = wait(pending, timeout=0.2, return_when=FIRST_COMPLETED)
            for _ in done:
                bar.step()
        return [f.result() for f in futures]
    except KeyboardInterrupt:
        cancel.set()
        for f in futures:
            f.cancel()
        raise
    finally:
        pool.shutdown(wait=True, cancel_futures=True)


def _on_client(client, payload, packed, variables, progress: bool):
    """Every member as a task of a Dask client. Ctrl-C cancels the tasks and
    raises KeyboardInterrupt."""
    # One piece of data (a dict given alone would be scattered key by key).
    [shared] = client.scatter([payload], broadcast=False, hash=False)
    futures = [client.submit(run_packed, shared, m, variables, pure=False,
                             key=f"shoalix-member-{i + 1}-{os.urandom(4).hex()}")
               for i, m in enumerate(packed)]
    bar = _Progress(len(futures), progress)
    try:
        # Waiting here, not inside the client's gather, an interrupt leaves
        # none of its waits behind.
        finished = 0
        while finished < len(futures):
            time.sleep(0.1)
            done = sum(f.done() for f in futures)
            for _ in range(done - finished):
                bar.step()
            finished = done
        return client.gather(futures)
    except KeyboardInterrupt:
        client.cancel(futures + [shared])
        raise


def _stack(results, members: list[dict]) -> xr.Dataset:
    """The members' datasets along ``member``, failed ones as gaps, each
    member's overrides and error message as coordinates.

    With the adaptive time step the records of two members fall at slightly
    different instants. When every member has the same number of records
    they are stacked record by record: ``time`` is the first member's, and
    the coordinate ``record_time`` (member, time) holds each member's own
    instants. Members with different record counts (another end date, say)
    are joined on time, with gaps where a member has no record."""
    good = [ds for ds, _, _ in results if ds is not None]
    if good:
        times = [ds["time"].values for ds in good]
        same = all(np.array_equal(t, times[0]) for t in times)
        by_record = not same and all(len(t) == len(times[0]) for t in times)
        parts = []
        for ds, _, _ in results:
            if ds is None:
                ds = _gap_like(good[0])
                if by_record:
                    ds = ds.assign_coords(record_time=("time", np.full(len(times[0]), np.datetime64("NaT"), "datetime64[ns]")))
            elif by_record:
                ds = ds.assign_coords(record_time=("time", ds["time"].values))
            if by_record:
                ds = ds.assign_coords(time=times[0])
            parts.append(ds)
        ens = xr.concat(parts, dim="member", join="outer", combine_attrs="override",
                        coords="minimal", compat="override")
        if by_record:
            ens["record_time"].attrs["long_name"] = "instant of each member's record"
    else:
        ens = xr.Dataset()
    n = len(members)
    ens = ens.assign_coords(member=np.arange(1, n + 1))
    keys: list[str] = []
    for m in members:
        keys += [k for k in m if k not in keys]
    for key in keys:
        values = [m.get(key, np.nan) for m in members]
        if all(isinstance(v, (int, float, np.number)) for v in values):
            values = np.asarray(values, dtype=float)
        else:
            values = np.asarray(["" if v is None else str(v) for v in values], dtype=object)
        ens = ens.assign_coords({key: ("member", values)})
    ens = ens.assign_coords(error=("member", np.asarray([e for _, e, _ in results], dtype=object)))
    from .running import warning_texts
    ens = ens.assign_coords(warnings=("member", np.asarray(
        ["\n".join(warning_texts(found)) for _, _, found in results], dtype=object)))
    ens.attrs.pop("warnings", None)
    ens["member"].attrs["long_name"] = "ensemble member"
    ens["error"].attrs["long_name"] = "message of a member whose run stopped (empty when it ran)"
    ens["warnings"].attrs["long_name"] = "warnings of the member's run, one a line"
    return ens


def _gap_like(ds: xr.Dataset) -> xr.Dataset:
    """A dataset shaped like ``ds`` with every floating variable missing."""
    out = ds.copy(deep=True)
    if "record_time" in out.coords:
        out = out.drop_vars("record_time")
    for name, var in out.data_vars.items():
        if np.issubdtype(var.dtype, np.floating):
            out[name] = var.where(False)
    return out


def ensemble(config, members, client=None, variables=None, workdir=None,
             progress: bool = False) -> xr.Dataset:
    """Run every member (a dict of key overrides, or a row of a DataFrame
    whose columns are keys) of one configuration and stack their datasets
    along ``member``.

    Without ``client`` the members run in threads of this process; with a
    ``distributed.Client`` (any scheduler) as its tasks. ``variables``
    limits what is gathered. A member whose run stops is kept as a gap,
    with its message in the ``error`` coordinate; the warnings of each
    member are in the ``warnings`` coordinate and raised as
    ShoalixWarning. A key that is no key raises KeyError before anything
    runs. The result does not depend on the number of workers or the order
    they finish in. Ctrl-C cancels the members and raises one
    KeyboardInterrupt.
    """
    members = _members_list(members)
    if not members:
        raise ValueError("an ensemble needs at least one member")
    for m in members:
        overrides_of(m)  # a key that is no key raises here
    variables = None if variables is None else list(variables)
    if client is None:
        results = _in_threads(config, workdir, members, variables, progress)
    else:
        payload, packed = pack(config, workdir, members)
        results = _on_client(client, payload, packed, variables, progress)
    _warn_members(results)
    return _stack(results, members)


def _warn_members(results):
    """Each warning of the members once, as a ShoalixWarning naming the
    members that wrote it."""
    from .running import ShoalixWarning, warning_texts
    seen: dict[str, list[int]] = {}
    for i, (_, _, found) in enumerate(results):
        for text in warning_texts(found):
            seen.setdefault(text, []).append(i + 1)
    for text, who in seen.items():
        which = ", ".join(str(k) for k in who[:10]) + (", ..." if len(who) > 10 else "")
        warnings.warn(ShoalixWarning(f"{text} (member{'s' if len(who) > 1 else ''} {which})"),
                      stacklevel=3)


def quantiles(ens: xr.Dataset, q: Iterable[float] = (0.05, 0.5, 0.95)) -> xr.Dataset:
    """Quantiles over the members that ran (gaps skipped)."""
    data = ens.drop_vars([c for c in ens.coords if "member" in ens[c].dims and c != "member"])
    data = data[[v for v in data.data_vars if np.issubdtype(data[v].dtype, np.number)]]
    return data.quantile(list(q), dim="member", skipna=True)


def plot_envelope(ens: xr.Dataset, transects=None, q: Sequence[float] = (0.05, 0.5, 0.95),
                  variable: str = "shoreline", time=-1):
    """The shoreline envelope of an ensemble: in plan at one record (the
    last by default) with the band between the outer quantiles and the
    median, and, given transects, the same through time at each of them.
    Returns the figure."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    lo_q, mid_q, hi_q = q
    ran = ens.isel(member=[i for i, e in enumerate(ens["error"].values) if not e])
    shore = ran[variable]
    at = shore.isel(time=time) if isinstance(time, int) else shore.sel(time=time, method="nearest")
    band = at.quantile([lo_q, mid_q, hi_q], dim="member", skipna=True)
    x = ens["x"].values
    units = shore.attrs.get("units", "")
    n_tr = 0 if transects is None else len(transects)
    fig, axes = plt.subplots(1 + (1 if n_tr else 0), 1, figsize=(9, 4.2 + (3.2 if n_tr else 0)),
                             squeeze=False)
    ax = axes[0, 0]
    ax.fill_between(x, band.sel(quantile=lo_q), band.sel(quantile=hi_q), color="tab:blue",
                    alpha=0.25, lw=0, label=f"{lo_q:g}-{hi_q:g} quantiles")
    ax.plot(x, band.sel(quantile=mid_q), color="tab:blue", label=f"{mid_q:g} quantile")
    ax.plot(x, shore.isel(member=0, time=0), color="0.4", lw=0.8, ls="--", label="initial")
    stamp = str(at["time"].values)[:10]
    ax.set_title(f"Shoreline envelope of {ran.sizes['member']} members on {stamp}")
    ax.set_xlabel(f"x ({units})")
    ax.set_ylabel(f"shoreline position ({units})")
    ax.legend(fontsize=8)
    ax.grid(alpha=0.3)
    if n_tr:
        from . import at_transects
        series = xr.concat([at_transects(ran.isel(member=i), transects)
                            for i in range(ran.sizes["member"])], dim="member")
        qs = series.quantile([lo_q, mid_q, hi_q], dim="member", skipna=True)
        ax2 = axes[1, 0]
        for k, name in enumerate(series["transect"].values):
            colour = f"C{k % 10}"
            s = qs.sel(transect=name)
            ax2.fill_between(series["time"].values, s.sel(quantile=lo_q), s.sel(quantile=hi_q),
                             color=colour, alpha=0.2, lw=0)
            ax2.plot(series["time"].values, s.sel(quantile=mid_q), color=colour, label=str(name))
        ax2.set_ylabel(f"position along transect ({units})")
        ax2.set_title("At the transects: median and band")
        ax2.legend(fontsize=7, ncol=min(5, n_tr))
        ax2.grid(alpha=0.3)
    fig.tight_layout()
    return fig
