#!/usr/bin/env python3
"""A twin experiment of shoreline data assimilation: the ensemble Kalman
filter recovers coefficients that vary along the coast from noisy
shorelines the model made itself, then forecasts freely.

A synthetic 4 km beach (80 cells of 50 m) with a beach-fill bulge faces
daily waves from one side for 15 years. The truth has a transport
coefficient K1 that grows along the coast and a residual trend
(TRENDRATE) that goes from 1.5 m a year of retreat at one end to
0.5 m a year of advance at the other: the beach rotates. Its shoreline at
seven transects, sampled on irregular dates of the first ten years with
5 m of survey noise, stands in for satellite shorelines. The filter starts
from an ensemble whose K1 and trend are drawn across their whole ranges,
assimilates the ten years, and the final ensemble runs freely over the
last five.

    /usr/bin/python3 examples/assimilation/twin_assimilation.py [--out DIR] [--members N]

Writes into DIR the case, the observations, the calibrated configuration,
the analysis and forecast datasets, and two figures: the coefficients
recovered along the coast against the truth (coefficients.png) and the
forecast envelope at the transects against the truth (forecast.png).
"""

from __future__ import annotations

import argparse
import math
import sys
from pathlib import Path

import numpy as np
import pandas as pd

NX, DX = 80, 50.0
FRAME = dict(x0=420000.0, y0=5200000.0, azimuth=20.0)
TRANSECT_X = (350.0, 900.0, 1450.0, 2000.0, 2550.0, 3100.0, 3650.0)
START = "2010-01-01"
HEIGHT = 1.0   # mean wave height (m)
BOUNDS = {"K1": (0.1, 1.0), "TRENDRATE": (-3.0, 3.0)}


def truth_values(nx: int = NX) -> dict:
    """The truth's coefficients per cell: K1 from 0.3 to 0.7 along the
    coast, the trend from -1.5 to +0.5 m a year."""
    s = np.linspace(0.0, 1.0, nx)
    return {"K1": np.round(0.3 + 0.4 * s, 4), "TRENDRATE": np.round(-1.5 + 2.0 * s, 4)}


def truth_overrides(nx: int = NX) -> dict:
    """The truth as keys: a value a cell (a segment a cell)."""
    values = truth_values(nx)
    ends = list(range(1, nx + 1))
    return {"K1": list(values["K1"]), "IK1END": ends,
            "TRENDRATE": list(values["TRENDRATE"]), "ITRENDRATEEND": ends}


def _write_values(path: Path, header: str, values) -> None:
    lines = [header, "synthetic assimilation twin beach", "", ""]
    for k in range(0, len(values), 10):
        lines.append("".join("%10.2f" % v for v in values[k:k + 10]))
    path.write_text("\n".join(lines) + "\n")


def _date(t: pd.Timestamp) -> int:
    return t.year * 10000 + t.month * 100 + t.day


def build(folder: Path, years: int = 15, nx: int = NX, transect_x=TRANSECT_X,
          seed: int = 3) -> Path:
    """Writes the beach, its waves and transects into ``folder``; returns
    the configuration's path."""
    import shoalix

    folder.mkdir(parents=True, exist_ok=True)
    length = nx * DX
    x = (np.arange(nx) + 0.5) * DX
    shore = 150.0 + 40.0 * np.exp(-((x - 0.45 * length) / (0.1 * length)) ** 2)
    _write_values(folder / "shore.dat", "initial shoreline (m)", shore)
    _write_values(folder / "reg.dat", "regional contour (m)", np.zeros(nx))

    frame = shoalix.Frame(**FRAME)
    rng = np.random.default_rng(seed)
    start = pd.Timestamp(START)
    end = start + pd.DateOffset(years=years)
    days = pd.date_range(start, end + pd.Timedelta(days=2), freq="D")
    season = np.cos(2 * math.pi * (days.dayofyear.to_numpy() - 15) / 365.25)
    height = np.clip(HEIGHT * (1.0 + 0.35 * season + 0.3 * rng.standard_normal(len(days))), 0.2, 3.0)
    period = 5.0 + 2.2 * np.sqrt(height)
    angle = 10.0 + 6.0 * season + 6.0 * rng.standard_normal(len(days))
    direction = (FRAME["azimuth"] - 90.0 - angle) % 360.0   # compass "from"
    n = shoalix.write_wave_file(folder / "waves.dat", days, height, period, direction, frame=frame)

    (folder / "twin.cfg").write_text(f"""SHOALIX:
TITLE: Assimilation twin beach
GENUNITS: (m)
WAVUNITS: (m)
INIFILE: shore.dat
REGFILE: reg.dat
PRFILE: twin.prt
NX: {nx}
DX: {DX}
X0: {FRAME['x0']}
Y0: {FRAME['y0']}
AZIMUTH: {FRAME['azimuth']}
SIMDATS: {_date(start)}
SIMDATE: {_date(end)}
DT: 6
DTSAVE: 720
DTADAPT: 1
NUMWAVES: 1
WAVEID: {nx // 2} 8.0 {n} waves.dat
HAMP: 1.0
THETAAMP: 1.0
THETADEL: 0.0
IREG: 1
ISMOOTH: 5
D50: 0.25
DCLOS: 7
BERMHT: 1.5
K1: 0.5
K2: 0.3
TRENDRATE: 0
LBCTYPE: 0
RBCTYPE: 0
""")
    # Shore-normal transects from 50 m landward to 400 m seaward, on the map.
    xs = FRAME["x0"] + np.asarray(transect_x)
    land = frame.to_map(xs, np.full(xs.shape, 50.0))
    sea = frame.to_map(xs, np.full(xs.shape, 400.0))
    pd.DataFrame({"ID": [f"T{k + 1}" for k in range(len(xs))], "Land_x": land[0],
                  "Land_y": land[1], "Sea_x": sea[0], "Sea_y": sea[1]}).to_csv(
        folder / "transects.csv", index=False, float_format="%.3f")
    return folder / "twin.cfg"


def observe(config: Path, years: int = 10, surveys: int = 60, noise: float = 5.0,
            seed: int = 11) -> Path:
    """The truth's shoreline at the transects on ``surveys`` irregular dates
    of the first ``years``, with Gaussian noise of ``noise`` m and a few
    transects missing on each date (clouds); observations.csv beside
    ``config``."""
    import shoalix
    from shoalix.calibration import modelled_at

    rng = np.random.default_rng(seed)
    nx = int(shoalix.read_config(config).value("NX"))
    truth = shoalix.run(config, overrides=truth_overrides(nx))
    transects = shoalix.read_transects(config.parent / "transects.csv")
    start = pd.Timestamp(START) + pd.Timedelta(days=20)
    end = pd.Timestamp(START) + pd.DateOffset(years=years)
    days = rng.choice((end - start).days + 1, size=surveys, replace=False)
    dates = pd.DatetimeIndex(sorted(start + pd.to_timedelta(days, unit="D")))
    table, _ = modelled_at(truth, transects, dates)
    table = table + noise * rng.standard_normal(table.shape)
    table = table.mask(rng.random(table.shape) < 0.15)
    table.index.name = "date"
    path = config.parent / "observations.csv"
    table.to_csv(path, float_format="%.2f", date_format="%Y-%m-%d")
    return path


def plot_coefficients(fit, nx: int = NX):
    """The coefficients recovered along the coast (central value and the
    members' 5-95 % band) against the truth; returns the figure."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    truth = truth_values(nx)
    coeff = fit.coefficients
    keys = [p.key for p in fit.params]
    fig, axes = plt.subplots(len(keys), 1, figsize=(8, 2.8 * len(keys)), sharex=True,
                             squeeze=False)
    along = (coeff["x"].values - coeff["x"].values[0] + 0.5 * DX) / 1000.0
    units = {"K1": "", "TRENDRATE": " (m/year)"}
    for ax, key in zip(axes[:, 0], keys):
        ax.fill_between(along, coeff[key + "_low"], coeff[key + "_high"], color="tab:blue",
                        alpha=0.25, lw=0, label="members, 5-95 %")
        ax.plot(along, coeff[key], color="tab:blue", label="analysed")
        if key in truth:
            ax.plot(along, truth[key], "k--", label="truth")
        lo, hi = BOUNDS.get(key, (None, None))
        if lo is not None:
            ax.set_ylim(lo, hi)
        ax.set_ylabel(key + units.get(key, ""))
        ax.grid(alpha=0.3)
    axes[0, 0].legend(fontsize=8, loc="best")
    axes[-1, 0].set_xlabel("alongshore distance (km)")
    fig.suptitle("Coefficients recovered by the ensemble Kalman filter", fontsize=10)
    fig.tight_layout()
    return fig


def plot_forecast(fit, fc, truth_ds, transects, end_of_analysis):
    """At each transect: the observations, the analysis mean and spread, the
    forecast's median and 5-95 % envelope, and the truth; returns the
    figure."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    import shoalix

    truth_at = shoalix.at_transects(truth_ds, transects)
    names = list(transects.index)
    members = [shoalix.at_transects(fc.isel(member=i), transects)
               for i in range(fc.sizes["member"])]
    band = np.stack([m.values for m in members])  # member, time, transect
    fc_time = members[0]["time"].values
    lo, mid, hi = (np.nanquantile(band, q, axis=0) for q in (0.05, 0.5, 0.95))
    an = fit.analysis
    cols = 2
    rows = math.ceil(len(names) / cols)
    fig, axes = plt.subplots(rows, cols, figsize=(11, 2.5 * rows), sharex=True, squeeze=False)
    for k, (ax, name) in enumerate(zip(axes.flat, names)):
        ax.plot(truth_at["time"], truth_at.sel(transect=name), color="k", lw=0.8, label="truth")
        ax.plot(an["time"], an["observed"].sel(transect=name), ".", ms=3, color="0.4",
                label="observed")
        m = an["at_transects"].sel(transect=name)
        s = an["at_transects_spread"].sel(transect=name)
        ax.fill_between(an["time"].values, m - 2 * s, m + 2 * s, color="tab:green", alpha=0.3,
                        lw=0, label="analysis ±2σ")
        ax.fill_between(fc_time, lo[:, k], hi[:, k], color="tab:orange", alpha=0.35, lw=0,
                        label="forecast 5-95 %")
        ax.plot(fc_time, mid[:, k], color="tab:orange", label="forecast median")
        ax.axvline(end_of_analysis, color="0.5", lw=0.6, ls=":")
        ax.set_title(name, fontsize=9)
        ax.set_ylabel("position (m)", fontsize=8)
        ax.grid(alpha=0.3)
    for ax in list(axes.flat)[len(names):]:
        ax.set_visible(False)
    axes.flat[0].legend(fontsize=7, ncol=2)
    fig.autofmt_xdate()
    fig.suptitle("Shoreline along the transects: assimilation, then a free forecast", fontsize=10)
    fig.tight_layout()
    return fig


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default="out/assimilation")
    parser.add_argument("--members", type=int, default=32)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--segments", default="transects",
                        help="last cell of each segment of coast the coefficients are held on "
                             "(e.g. 20,40,60,80), or 'transects' (the default: one a transect)")
    args = parser.parse_args(argv)

    import shoalix

    out = Path(args.out)
    config = build(out)
    obs_path = observe(config)
    transects = shoalix.read_transects(config.parent / "transects.csv")
    observed = shoalix.read_shorelines(obs_path)
    segments = args.segments if args.segments in ("transects", "cells") else \
        [int(v) for v in args.segments.split(",")]
    fit = shoalix.assimilate(config, observed, transects, BOUNDS, members=args.members,
                             seed=args.seed, segments=segments)
    fc = shoalix.forecast(fit, variables=["shoreline"])
    truth_ds = shoalix.run(config, overrides=truth_overrides())

    fit.write_config(out / "twin_assimilated.cfg")
    fit.analysis.to_netcdf(out / "analysis.nc")
    fc.drop_vars(["error", "warnings"]).to_netcdf(out / "forecast.nc")
    plot_coefficients(fit).savefig(out / "coefficients.png", dpi=110)
    plot_forecast(fit, fc, truth_ds, transects,
                  pd.Timestamp(START) + pd.DateOffset(years=10)).savefig(out / "forecast.png", dpi=110)

    truth = truth_values()
    cells = fit.coefficients["x"].values
    print("coefficients at the transects' cells (truth / analysed [5-95 %]):")
    for tx in TRANSECT_X:
        i = int(np.argmin(np.abs(cells - FRAME["x0"] - tx)))
        print(f"  x = {tx:6.0f} m: " + "; ".join(
            f"{k} {truth[k][i]:.3f} / {float(fit.coefficients[k][i]):.3f} "
            f"[{float(fit.coefficients[k + '_low'][i]):.3f}, "
            f"{float(fit.coefficients[k + '_high'][i]):.3f}]" for k in BOUNDS))
    print(f"results in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
