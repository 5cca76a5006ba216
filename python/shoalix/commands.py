"""The ``calibrate`` and ``ensemble`` commands of ``python3 -m shoalix``."""

from __future__ import annotations

import argparse
import sys
from pathlib import Path


def _param(text: str) -> tuple[str, tuple[float, float]]:
    try:
        key, bounds = text.split("=", 1)
        low, high = bounds.split(":", 1)
        return key.strip().upper(), (float(low), float(high))
    except ValueError:
        raise argparse.ArgumentTypeError(f"{text!r}: write a parameter as KEY=LOW:HIGH, e.g. K1=0.05:1.0")


def _period(text: str):
    start, _, end = text.partition(":")
    return (start or None, end or None)


def _client(address):
    if not address:
        return None
    from distributed import Client
    return Client(address, timeout="30s")


def add_commands(sub: argparse._SubParsersAction) -> None:
    c = sub.add_parser("calibrate", help="fit keys of a configuration to observed shorelines")
    c.add_argument("config", help="the configuration file")
    c.add_argument("--observed", required=True, help="CSV of observed positions, dates x transects")
    c.add_argument("--transects", required=True, help="CSV of transects (ID, Land_x, Land_y, Sea_x, Sea_y)")
    c.add_argument("--param", action="append", type=_param, required=True, metavar="KEY=LOW:HIGH",
                   help="a key to fit and its bounds; repeat for several")
    c.add_argument("--metric", default="rmse", choices=("rmse", "bias", "r", "sigma", "bss", "loss"))
    c.add_argument("--period", type=_period, metavar="START:END",
                   help="fit to the dates from START to END (YYYY-MM-DD, either may be empty); "
                        "the rest is scored as a blind test")
    c.add_argument("--budget", type=int, default=200, help="most runs to spend (default 200)")
    c.add_argument("--seed", type=int, default=0)
    c.add_argument("--scheduler", help="address of a Dask scheduler, e.g. tcp://host:8786 "
                                      "(default: a local cluster on this machine)")
    c.add_argument("--out", help="folder for the results (default: CONFIG_calibration beside it)")
    c.set_defaults(func=calibrate_main)

    e = sub.add_parser("ensemble", help="run a configuration for every row of a table of overrides")
    e.add_argument("config", help="the configuration file")
    e.add_argument("--members", required=True, help="CSV, one member a row, one key a column")
    e.add_argument("--variables", help="comma-separated variables to keep (default: all)")
    e.add_argument("--scheduler", help="address of a Dask scheduler (default: a local cluster)")
    e.add_argument("--out", required=True, help="NetCDF file of the stacked members")
    e.set_defaults(func=ensemble_main)


def write_calibrated_config(config: Path, best: dict, target: Path) -> None:
    """The configuration with each fitted key's line replaced by its value
    (added where the model's reader took none); every other line as it
    was."""
    from .config import write_config_values
    write_config_values(config, best, target)


def calibrate_main(args) -> int:
    from . import read_shorelines, read_transects
    from .calibration import calibrate

    config = Path(args.config)
    out = Path(args.out) if args.out else config.with_name(config.stem + "_calibration")
    out.mkdir(parents=True, exist_ok=True)
    client = _client(args.scheduler)
    try:
        cal = calibrate(config, read_shorelines(args.observed), read_transects(args.transects),
                        dict(args.param), metric=args.metric, period=args.period, client=client,
                        budget=args.budget, seed=args.seed, progress=True)
    finally:
        if client is not None:
            client.close()
    write_calibrated_config(config, cal.best, out / (config.stem + "_calibrated" + config.suffix))
    cal.metrics.to_csv(out / "metrics_fit.csv", float_format="%.6g")
    cal.metrics_rest.to_csv(out / "metrics_rest.csv", float_format="%.6g")
    cal.candidates.to_csv(out / "candidates.csv", index=False, float_format="%.6g")
    cal.plot_transects().savefig(out / "transects.png", dpi=110)
    cal.taylor_diagram().savefig(out / "taylor.png", dpi=110)
    print("best: " + ", ".join(f"{k} = {v:.6g}" for k, v in cal.best.items())
          + f"   ({args.metric} {cal.objective:.6g}, {len(cal.candidates)} runs)")
    print(cal.metrics.to_string(float_format=lambda v: f"{v:.4g}"))
    print(f"results in {out}")
    return 0


def ensemble_main(args) -> int:
    import pandas as pd
    from .ensemble import ensemble

    members = pd.read_csv(args.members)
    members.columns = [str(c).strip().upper() for c in members.columns]
    variables = [v.strip() for v in args.variables.split(",")] if args.variables else None
    client = _client(args.scheduler)
    try:
        ens = ensemble(args.config, members, client=client, variables=variables, progress=True)
    finally:
        if client is not None:
            client.close()
    failed = int(sum(1 for e in ens["error"].values if e))
    ens.to_netcdf(args.out)
    print(f"{ens.sizes['member']} members, {failed} stopped; written to {args.out}", file=sys.stderr)
    return 0
