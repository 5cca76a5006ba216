"""Scripts as users write them: Ctrl-C during a run or an ensemble, and
ensembles and calibrations without a main guard. Each script runs in a
process of its own, bounded in time."""
import os
import signal
import subprocess
import sys
import textwrap
import time

import pytest

from conftest import ROOT, example_config

CURVED = example_config("curved_coast")


def start(script, tmp_path):
    path = tmp_path / "script.py"
    path.write_text(textwrap.dedent(script))
    return subprocess.Popen([sys.executable, str(path)], cwd=str(tmp_path), text=True,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def interrupt_when_running(proc, after=1.0):
    """Waits for the script's "go", sends SIGINT `after` seconds later and
    returns (seconds from the signal to the script's "interrupted" line,
    stdout after that line, stderr)."""
    try:
        assert proc.stdout.readline().strip() == "go"
        time.sleep(after)
        assert proc.poll() is None, "the script ended before the interrupt"
        sent = time.monotonic()
        proc.send_signal(signal.SIGINT)
        line = proc.stdout.readline().strip()
        elapsed = time.monotonic() - sent
        assert line == "interrupted", line
        out, err = proc.communicate(timeout=60)
        return elapsed, out, err
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


@pytest.mark.parametrize("call", [
    "shoalix.run(CFG, overrides={'DT': 0.25})",
    "shoalix.ensemble(CFG, [{'K1': k1, 'DT': 0.25} for k1 in (0.3, 0.4, 0.5, 0.6)])",
])
def test_ctrl_c_stops_within_a_second_with_one_keyboard_interrupt(tmp_path, call):
    # The whole example at steps of a quarter hour runs for several seconds
    # (each member); the interrupt comes a second into it.
    proc = start("""
        import sys, threading, time
        import shoalix
        CFG = %r
        print("go", flush=True)
        try:
            %s
        except KeyboardInterrupt:
            print("interrupted", flush=True)
            # Nothing of the run goes on behind the interrupt.
            time.sleep(0.3)
            print([t.name for t in threading.enumerate() if t.name.startswith("shoalix")],
                  flush=True)
            raise
        print("finished", flush=True)
        """ % (CURVED, call), tmp_path)
    elapsed, out, err = interrupt_when_running(proc)
    assert elapsed < 1.0, (elapsed, out, err)
    assert out.splitlines() == ["[]"], err
    assert proc.returncode != 0
    assert err.count("KeyboardInterrupt") == 1, err
    assert "Traceback" in err and "AllExit" not in err


def test_scripts_without_a_main_guard_run_ensembles_and_calibrations(tmp_path):
    proc = start("""
        import importlib.util
        import shoalix
        spec = importlib.util.spec_from_file_location(
            "twin", %r)
        twin = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(twin)
        from pathlib import Path
        config = twin.build(Path("case"))
        ens = shoalix.ensemble(config, [{"K1": 0.3, "SIMDATE": 20200301},
                                        {"K1": 0.6, "SIMDATE": 20200301}])
        print("members", ens.sizes["member"], list(ens["error"].values))
        observed = twin.observe(config)
        cal = shoalix.calibrate(config, shoalix.read_shorelines(observed),
                                shoalix.read_transects(config.parent / "transects.csv"),
                                {"K1": (0.1, 1.0)}, budget=4, overrides={"SIMDATE": 20200601})
        print("runs", len(cal.candidates))
        """ % os.path.join(ROOT, "examples", "calibration", "twin_experiment.py"), tmp_path)
    try:
        out, err = proc.communicate(timeout=600)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    assert proc.returncode == 0, err
    assert out.splitlines() == ["members 2 ['', '']", "runs 4"]
