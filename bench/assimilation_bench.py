#!/usr/bin/env python3
"""Assimilation throughput on Dask: an ensemble Kalman filter of 64
members (the twin beach of examples/assimilation/, 5 years, 20
analyses) on one and on two single-threaded worker processes, each member
a Dask actor kept on its worker, and in threads of this process.

    /usr/bin/python3 bench/assimilate_bench.py BUILD_DIR [--members N]

For each cluster size the script starts a LocalCluster on 127.0.0.1,
warms it with a filter of two members (worker start-up and the import of
the package are not counted), times the whole assimilation and closes it.
Prints members per second (members carried through the whole
assimilation, per second of it) and whether every run gave the same
analysis.
"""
import argparse
import importlib.util
import os
import sys
import tempfile
import time
from pathlib import Path

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))


def _twin():
    path = os.path.join(TOP, "examples", "assimilation", "twin_assimilation.py")
    found = importlib.util.spec_from_file_location("twin_assimilation", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("--members", type=int, default=64)
    args = parser.parse_args()
    sys.path.insert(0, os.path.join(os.path.abspath(args.build), "python"))
    os.environ["PYTHONPATH"] = os.pathsep.join(sys.path)
    import numpy as np
    from distributed import Client, LocalCluster

    import shoalix

    twin = _twin()
    with tempfile.TemporaryDirectory(prefix="shoalix-bench-") as tmp:
        config = twin.build(Path(tmp), years=5)
        obs = shoalix.read_shorelines(twin.observe(config, years=5, surveys=20))
        transects = shoalix.read_transects(Path(tmp) / "transects.csv")

        def one(client, members):
            return shoalix.assimilate(config, obs, transects, twin.BOUNDS, members=members,
                                      seed=1, obs_error=5.0, client=client)

        results = {}
        for workers in (1, 2):
            with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                              host="127.0.0.1", dashboard_address=None) as cluster, \
                    Client(cluster) as client:
                one(client, 2)
                start = time.perf_counter()
                fit = one(client, args.members)
                seconds = time.perf_counter() - start
            results[workers] = fit
            print(f"{workers} worker{'s' if workers > 1 else ''}: {args.members} members in "
                  f"{seconds:.1f} s, {args.members / seconds:.2f} members/s", flush=True)
        start = time.perf_counter()
        threads = one(None, args.members)
        seconds = time.perf_counter() - start
        print(f"threads of this process ({os.cpu_count()} cores): {args.members} members in "
              f"{seconds:.1f} s, {args.members / seconds:.2f} members/s", flush=True)
    same = all(np.array_equal(r.analysis["shoreline"].values, threads.analysis["shoreline"].values)
               for r in results.values())
    print(f"identical analyses: {'yes' if same else 'NO'}")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
