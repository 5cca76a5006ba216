"""Command line of the shoalix package.

    python3 -m shoalix netcdf RUN.prt OUT.nc [--config CASE.cfg]
        the files of a console run (its column files, with the model's set-up of its
        configuration) as CF-NetCDF
    python3 -m shoalix run CASE.cfg OUT.nc [KEY=VALUE ...]
        a run in memory, with overrides, written as CF-NetCDF
    python3 -m shoalix calibrate CASE.cfg --observed OBS.csv --transects TR.csv
            --param K1=0.05:1.0 [--param K2=0:1] [--scheduler tcp://...] [--budget N]
        fit keys to observed shorelines (calibrated configuration, metrics, plots)
    python3 -m shoalix assimilate CASE.cfg --observed OBS.csv --transects TR.csv
            --param K1=0.1:1.0 [--param TRENDRATE=-3:3] [--members N] [--forecast] [--out DIR]
        assimilate observed shorelines with an ensemble Kalman filter: coefficients
        along the coast, the analysed shoreline, a calibrated configuration, a forecast
    python3 -m shoalix ensemble CASE.cfg --members MEMBERS.csv [--scheduler ...] --out ENS.nc
        one run a row of a table of overrides, stacked along "member"
    python3 -m shoalix plot (CASE.cfg | PREFIX | RUN.nc) OUTDIR [--config CASE.cfg] [--title T]
        the figures of a run in memory, of a console run's files or of a
        dataset written as NetCDF (PNG files; see shoalix.plot)
    python3 -m shoalix gis (RUN.nc | CASE.cfg | PREFIX) OUT.gpkg|OUT.geojson [--time T ...]
            [--transects TR.csv|TR.geojson] [--crs EPSG:32630] [--config CASE.cfg]
        the run on a map: the shorelines of its records (or of the chosen ones),
        its structures and the transects as lines with their dates and the
        coordinate reference system (a GeoPackage layer each, or GeoJSON)
"""
import argparse
import sys

from . import RunError, open_run, run
from .commands import add_commands


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m shoalix", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    nc = sub.add_parser("netcdf", help="a console run's files as CF-NetCDF")
    nc.add_argument("print_file", help="the print file of the run (or its prefix)")
    nc.add_argument("output", help="the NetCDF file to write")
    nc.add_argument("--config", help="the run's configuration (default: the .cfg beside the "
                                     "print file whose PRFILE names it)")
    rn = sub.add_parser("run", help="run a configuration in memory and write CF-NetCDF")
    rn.add_argument("config")
    rn.add_argument("output")
    rn.add_argument("overrides", nargs="*", metavar="KEY=VALUE")
    pl = sub.add_parser("plot", help="the figures of a run (PNG files)")
    pl.add_argument("run", help="a configuration (.cfg: run in memory), the prefix or print "
                                "file of a console run, or a NetCDF file of a dataset")
    pl.add_argument("outdir", help="folder for the PNG files (created if needed)")
    pl.add_argument("--config", help="the configuration of a console run (default: the .cfg "
                                     "beside its print file whose PRFILE names it)")
    pl.add_argument("--title", help="title of the figures (default: the run's TITLE)")
    gis = sub.add_parser("gis", help="the run's shorelines, structures and transects as GIS "
                                     "lines (GeoPackage or GeoJSON)")
    gis.add_argument("run", help="a NetCDF file of a dataset, a configuration (.cfg: run in "
                                 "memory) or the prefix or print file of a console run")
    gis.add_argument("output", help="the file to write: .gpkg (a layer each for shorelines, "
                                    "structures, transects) or .geojson")
    gis.add_argument("--time", action="append", metavar="T",
                     help="a record to write: its number (0 the first, -1 the last) or a date "
                          "(the record nearest it); repeat for several (default: every record)")
    gis.add_argument("--transects", help="transects to write with the run (CSV or GeoJSON)")
    gis.add_argument("--crs", help="the coordinate reference system of the run's map "
                                   "coordinates (an EPSG code or WKT) when the run has none")
    gis.add_argument("--config", help="the configuration of a console run (default: the .cfg "
                                      "beside its print file whose PRFILE names it)")
    add_commands(sub)
    args = parser.parse_args(argv)
    if hasattr(args, "func"):
        return args.func(args)
    try:
        if args.command == "plot":
            return _plot(args)
        if args.command == "gis":
            return _gis(args)
        if args.command == "netcdf":
            ds = open_run(args.print_file, config=args.config)
        else:
            overrides = []
            for item in args.overrides:
                key, sep, value = item.partition("=")
                if not sep:
                    parser.error("override %r is not KEY=VALUE" % item)
                overrides.append((key, value))
            ds = run(args.config, overrides=overrides)
    except (OSError, ValueError, RunError) as e:
        print("shoalix: %s" % e, file=sys.stderr)
        return 1
    ds.to_netcdf(args.output)
    return 0


def _load(path, config=None, crs=None):
    """The dataset of a NetCDF file, of a configuration run in memory or of
    a console run's files."""
    if path.endswith(".nc"):
        import xarray as xr
        with xr.open_dataset(path) as ds:
            return ds.load()
    if path.endswith(".cfg"):
        return run(path, crs=crs)
    return open_run(path, config=config, crs=crs)


def _plot(args):
    from . import plot
    ds = _load(args.run, args.config)
    paths, notes = plot.save(ds, args.outdir, title=args.title)
    for note in notes:
        print("shoalix plot: " + note, file=sys.stderr)
    for path in paths:
        print(path)
    return 0


def _gis(args):
    import os
    import warnings
    from .geo import write_gis
    from .running import ShoalixWarning
    from .transects import read_transects
    if os.path.exists(args.output) and os.path.exists(args.run) and \
            os.path.samefile(args.output, args.run):
        raise ValueError("%s is the run itself: write the layers to another file" % args.output)
    nc = args.run.endswith(".nc")
    ds = _load(args.run, args.config, None if nc else args.crs)
    times = None
    if args.time:
        times = [int(t) if t.lstrip("-").isdigit() else t for t in args.time]
    transects = read_transects(args.transects) if args.transects else None
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always", ShoalixWarning)
        counts = write_gis(ds, args.output, times, transects, args.crs if nc else None)
    for w in caught:
        print("shoalix gis: %s" % w.message, file=sys.stderr)
    print("%s: %s" % (args.output, ", ".join("%d %s" % (n, layer) for layer, n in counts.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
