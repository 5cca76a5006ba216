"""The ``calibrate``, ``ensemble`` and ``assimilate`` commands of ``python3 -m shoalix``."""

from __future__ import annotations

import argparse
import sys
from pathlib import Path


def _param(text: str):
    """KEY=LOW:HIGH[:log][:segments=E1,E2,...|:transects] -> (key, Range)."""
    from .calibration import Range
    try:
        key, bounds = text.split("=", 1)
        parts = bounds.split(":")
        low, high = float(parts[0]), float(parts[1])
        log, segments = False, None
        for option in parts[2:]:
            option = option.strip().lower()
            if option == "log":
                log = True
            elif option == "transects":
                segments = "transects"
            elif option.startswith("segments="):
                segments = [int(v) for v in option[len("segments="):].split(",") if v.strip()]
            else:
                raise ValueError(option)
        return key.strip().upper(), Range(low, high, log, segments)
    except (ValueError, IndexError):
        raise argparse.ArgumentTypeError(
            f"{text!r}: write a parameter as KEY=LOW:HIGH, e.g. K1=0.05:1.0, with :log for a log "
            f"scale and :segments=30,60 or :transects to fit it per segment")


def _form_param(text: str) -> tuple[str, tuple]:
    """KEY=LOW:HIGH[:log] -> (KEY, (low, high[, "log"])): a coefficient the
    filter estimates along the coast (its segments are the filter's own)."""
    key, r = _param(text)
    if r.segments is not None:
        raise argparse.ArgumentTypeError(
            f"{text!r}: the assimilation's segments are given by --segments, not per parameter")
    return key, (r.low, r.high) + (("log",) if r.log else ())


def _period(text: str):
    start, _, end = text.partition(":")
    return (start or None, end or None)


def _client(address):
    if not address:
        return None
    from distributed import Client
    return Client(address, timeout="30s")


def _with_client(args, work):
    """work(client) with a client of --scheduler (None without), closed
    after."""
    client = _client(args.scheduler)
    try:
        return work(client)
    finally:
        if client is not None:
            client.close()


def _out_folder(args, ending: str) -> Path:
    """The results folder: --out, or CONFIG_ending beside the configuration."""
    config = Path(args.config)
    out = Path(args.out) if args.out else config.with_name(config.stem + "_" + ending)
    out.mkdir(parents=True, exist_ok=True)
    return out


def add_commands(sub: argparse._SubParsersAction) -> None:
    c = sub.add_parser("calibrate", help="fit keys of a configuration to observed shorelines")
    c.add_argument("config", help="the configuration file")
    c.add_argument("--observed", required=True, help="CSV of observed positions, dates x transects")
    c.add_argument("--transects", required=True, help="CSV of transects (ID, Land_x, Land_y, Sea_x, Sea_y)")
    c.add_argument("--param", action="append", type=_param, required=True, metavar="KEY=LOW:HIGH",
                   help="a key to fit and its bounds; repeat for several. Add :log for a log "
                        "scale, :segments=E1,E2 (the segment ends, as the key's end key takes "
                        "them) or :transects (one segment per transect) to fit it per segment")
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
    add_assimilate_command(sub)


def write_calibrated_config(config: Path, best: dict, target: Path) -> None:
    """The configuration with each fitted key's line replaced by its value
    (added where the model's reader took none; a key fitted per segment
    gets its values and its end key the segment ends); every other line as
    it was."""
    from .config import write_config_values
    write_config_values(config, best, target)


def calibrate_main(args) -> int:
    from . import read_shorelines, read_transects
    from .calibration import calibrate

    config = Path(args.config)
    out = _out_folder(args, "calibration")
    cal = _with_client(args, lambda client: calibrate(
        config, read_shorelines(args.observed), read_transects(args.transects), dict(args.param),
        metric=args.metric, period=args.period, client=client, budget=args.budget,
        seed=args.seed, progress=True))
    write_calibrated_config(config, cal.best, out / (config.stem + "_calibrated" + config.suffix))
    cal.metrics.to_csv(out / "metrics_fit.csv", float_format="%.6g")
    cal.metrics_rest.to_csv(out / "metrics_rest.csv", float_format="%.6g")
    cal.candidates.to_csv(out / "candidates.csv", index=False, float_format="%.6g")
    cal.parameters.to_csv(out / "parameters.csv", float_format="%.6g")
    cal.plot_transects().savefig(out / "transects.png", dpi=110)
    cal.taylor_diagram().savefig(out / "taylor.png", dpi=110)
    print(f"best {args.metric} {cal.objective:.6g} after {len(cal.candidates)} runs")
    print(cal.summary())
    print(cal.metrics.to_string(float_format=lambda v: f"{v:.4g}"))
    print(f"results in {out}")
    return 0


def ensemble_main(args) -> int:
    import pandas as pd
    from .ensemble import ensemble

    members = pd.read_csv(args.members)
    members.columns = [str(c).strip().upper() for c in members.columns]
    variables = [v.strip() for v in args.variables.split(",")] if args.variables else None
    ens = _with_client(args, lambda client: ensemble(args.config, members, client=client,
                                                     variables=variables, progress=True))
    failed = int(sum(1 for e in ens["error"].values if e))
    ens.to_netcdf(args.out)
    print(f"{ens.sizes['member']} members, {failed} stopped; written to {args.out}", file=sys.stderr)
    return 0


def _segments(text: str):
    if text in ("transects", "cells"):
        return text
    try:
        return [int(v) for v in text.split(",")]
    except ValueError:
        raise argparse.ArgumentTypeError(
            f"{text!r}: segments are 'transects', 'cells' or the last cells, e.g. 20,45,80")


def add_assimilate_command(sub):
    a = sub.add_parser("assimilate", help="assimilate observed shorelines with an ensemble "
                                          "Kalman filter (coefficients along the coast)")
    a.add_argument("config", help="the configuration file")
    a.add_argument("--observed", required=True, help="CSV of observed positions, dates x transects")
    a.add_argument("--transects", required=True, help="CSV of transects (ID, Land_x, Land_y, Sea_x, Sea_y)")
    a.add_argument("--param", action="append", type=_form_param, required=True,
                   metavar="KEY=LOW:HIGH[:log]",
                   help="a coefficient to estimate along the coast and its bounds; repeat for several")
    a.add_argument("--members", type=int, default=32, help="ensemble size (default 32)")
    a.add_argument("--seed", type=int, default=0)
    a.add_argument("--obs-error", type=float, help="standard deviation of the observation error "
                                                   "(default: estimated as the filter goes)")
    a.add_argument("--segments", type=_segments, default="transects",
                   help="'transects' (default), 'cells', or the last cell of each segment, "
                        "e.g. 20,45,80")
    a.add_argument("--localisation", type=float, help="half-width of the alongshore taper "
                                                      "(default: the median transect spacing)")
    a.add_argument("--relax", type=float, default=0.2,
                   help="relaxation of the posterior spread to the prior's, 0..1 (default 0.2)")
    a.add_argument("--forecast", action="store_true",
                   help="run the final ensemble freely to the end of the run (forecast.nc)")
    a.add_argument("--end", help="end date of the forecast (YYYY-MM-DD; default the run's end)")
    a.add_argument("--scheduler", help="address of a Dask scheduler (default: threads of this "
                                       "process)")
    a.add_argument("--out", help="folder for the results (default: CONFIG_assimilation beside it)")
    a.set_defaults(func=assimilate_main)


def assimilate_main(args) -> int:
    import pandas as pd
    from . import read_shorelines, read_transects
    from .assimilation import assimilate, forecast

    config = Path(args.config)
    out = _out_folder(args, "assimilation")

    def work(client):
        fit = assimilate(config, read_shorelines(args.observed), read_transects(args.transects),
                         dict(args.param), members=args.members, client=client, seed=args.seed,
                         obs_error=args.obs_error, segments=args.segments,
                         localisation=args.localisation, relax=args.relax)
        return fit, (forecast(fit, end=args.end, client=client) if args.forecast else None)

    fit, fc = _with_client(args, work)
    fit.write_config(out / (config.stem + "_assimilated" + config.suffix))
    fit.coefficients.to_netcdf(out / "coefficients.nc")
    fit.analysis.to_netcdf(out / "analysis.nc")
    rows = []
    for p in fit.params:
        v = fit.member_values[p.key]
        central = fit.coefficients[p.key].values
        for k, end in enumerate(fit.ends):
            rows.append({"key": p.key, "segment": k + 1, "last_cell": end,
                         "value": float(central[end - 1]),
                         "low": float(pd.Series(v[:, k]).quantile(0.05)),
                         "high": float(pd.Series(v[:, k]).quantile(0.95))})
    table = pd.DataFrame(rows)
    table.to_csv(out / "coefficients.csv", index=False, float_format="%.6g")
    if fc is not None:
        fc.drop_vars(["error", "warnings"]).to_netcdf(out / "forecast.nc")
    print(table.to_string(index=False, float_format=lambda v: f"{v:.4g}"))
    print(f"results in {out}")
    return 0
