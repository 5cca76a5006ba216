#!/usr/bin/env bash
# Run the bundled example case and plot its results.
#
#   tools/run_example.sh path/to/shoalix
#
# 1. Makes sure matplotlib is available to /usr/bin/python3 (installs the
#    Debian package python3-matplotlib when it is not).
# 2. Recreates out/example/ and copies the configuration and the input files
#    of examples/curved_coast/ into it; the configuration names its files by
#    plain names, relative to the folder the model runs in.
# 3. Runs the model inside out/example/ (console output also saved to
#    out/example/console.log), so the report and the column files land there.
# 4. Draws the plots into out/example/plots/ with tools/plot_run.py:
#    shoreline.png (plan view), transport.png, timestack.png, volume.png,
#    waves.png (offshore wave climate) and breaking.png (breaking waves
#    along the coast).
#
# Exit status: 0 on success; 1 when the model run fails (non-zero exit
# status, an "ERROR:" line on the console, a stopped run, or no shoreline
# records written); 2 when the plots cannot be made; 64 on bad usage.
set -euo pipefail

usage() { echo "usage: $0 path/to/shoalix" >&2; exit 64; }
[ $# -eq 1 ] || usage

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN_ARG="$1"
case "$BIN_ARG" in
  /*) BIN="$BIN_ARG" ;;
  *)  BIN="$(pwd)/$BIN_ARG" ;;
esac
if [ ! -x "$BIN" ]; then
  echo "run_example: model executable not found or not executable: $BIN_ARG" >&2
  exit 1
fi

CASE_DIR="$ROOT/examples/curved_coast"
CASE=curved_coast
OUT="$ROOT/out/example"
PY=/usr/bin/python3

# --- plotting prerequisites ------------------------------------------------
if ! "$PY" -c 'import matplotlib' >/dev/null 2>&1; then
  echo "run_example: installing python3-matplotlib"
  apt-get update && apt-get install -y python3-matplotlib
fi

# --- fresh output folder with the case inputs --------------------------------
rm -rf "$OUT"
mkdir -p "$OUT"
cp "$CASE_DIR/$CASE.cfg" "$CASE_DIR"/*.dat "$OUT/"

# --- model run ---------------------------------------------------------------
echo "run_example: running $BIN_ARG $CASE.cfg in out/example"
set +e
(cd "$OUT" && "$BIN" "$CASE.cfg") 2>&1 | tee "$OUT/console.log"
status=${PIPESTATUS[0]}
set -e

fail() { echo "run_example: model run failed: $*" >&2; exit 1; }
[ "$status" -eq 0 ] || fail "exit status $status"
# Fatal input errors end the program with status 0 after an "ERROR: " line.
if grep -q '^ *ERROR:' "$OUT/console.log"; then
  fail "the model reported an error (see out/example/console.log)"
fi
if [ -f "$OUT/$CASE.prt" ] && grep -q 'EXECUTION STOPPED DURING TIME STEP' "$OUT/$CASE.prt"; then
  fail "the run stopped early (see out/example/$CASE.prt)"
fi
if [ ! -s "$OUT/$CASE.slo" ] || [ "$(wc -l < "$OUT/$CASE.slo")" -lt 2 ]; then
  fail "no shoreline records in out/example/$CASE.slo"
fi

# --- plots ---------------------------------------------------------------------
echo "run_example: plotting"
# The plot tool reads units, dates, grid and structures from the run itself
# and finds the configuration next to the print file.
if ! "$PY" "$ROOT/tools/plot_run.py" "$OUT/$CASE" "$OUT/plots"; then
  echo "run_example: plotting failed" >&2
  exit 2
fi

echo
echo "Example run complete."
echo "  outputs: $OUT  ($CASE.prt report, $CASE.slo/.qtr/.off/.mqn/.mqr/.mql/.vcc/.vcx column files, console.log)"
echo "  plots:   $OUT/plots"
