#!/usr/bin/env bash
# Run the bundled example cases and plot their results.
#
#   tools/run_example.sh path/to/shoalix
#
# The cases: examples/curved_coast/ (a curved coast with a beach-fill bulge)
# runs in out/example/, examples/groin_field/ (a groin field and two detached
# breakwaters) in out/example/groin_field/. For each case:
#
# 1. Makes sure matplotlib is available to /usr/bin/python3 (installs the
#    Debian package python3-matplotlib when it is not).
# 2. Copies the configuration and the input files of the case into its
#    output folder (out/example/ is recreated first); the configuration
#    names its files by plain names, relative to the folder the model runs
#    in.
# 3. Runs the model inside that folder (console output also saved to
#    console.log there), so the report and the column files land there.
# 4. Draws the plots into the folder's plots/ with tools/plot_run.py (the
#    package's figures of the case run in memory, which gives the console
#    run's numbers): shoreline.png (plan view, with the groins and breakwaters),
#    transport.png, timestack.png, volume.png, waves.png (offshore wave
#    climate) and breaking.png (breaking waves along the coast).
#
# Exit status: 0 on success; 1 when a model run fails (non-zero exit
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

OUT_ROOT="$ROOT/out/example"
PY=/usr/bin/python3

# --- plotting prerequisites ------------------------------------------------
if ! "$PY" -c 'import matplotlib' >/dev/null 2>&1; then
  echo "run_example: installing python3-matplotlib"
  apt-get update && apt-get install -y python3-matplotlib
fi

rm -rf "$OUT_ROOT"

# run_case CASE OUT: runs examples/CASE/ in the folder OUT and plots it.
run_case() {
  local CASE="$1" OUT="$2"
  local CASE_DIR="$ROOT/examples/$CASE"
  local REL="${OUT#"$ROOT"/}"
  mkdir -p "$OUT"
  cp "$CASE_DIR/$CASE.cfg" "$CASE_DIR"/*.dat "$OUT/"

  echo "run_example: running $BIN_ARG $CASE.cfg in $REL"
  local status
  set +e
  (cd "$OUT" && "$BIN" "$CASE.cfg") 2>&1 | tee "$OUT/console.log"
  status=${PIPESTATUS[0]}
  set -e

  fail() { echo "run_example: model run failed: $*" >&2; exit 1; }
  [ "$status" -eq 0 ] || fail "exit status $status"
  # A stop ends the program with status 1, most after an "ERROR: " line; the
  # line is checked as well, in case a stop ever ends with status 0.
  if grep -q '^ *ERROR:' "$OUT/console.log"; then
    fail "the model reported an error (see $REL/console.log)"
  fi
  if [ -f "$OUT/$CASE.prt" ] && grep -q 'EXECUTION STOPPED DURING TIME STEP' "$OUT/$CASE.prt"; then
    fail "the run stopped early (see $REL/$CASE.prt)"
  fi
  if [ ! -s "$OUT/$CASE.slo" ] || [ "$(wc -l < "$OUT/$CASE.slo")" -lt 2 ]; then
    fail "no shoreline records in $REL/$CASE.slo"
  fi

  echo "run_example: plotting $CASE"
  # The package runs the configuration again in memory (the same numbers
  # as the console run) and plots everything the run knows, the breaking
  # waves and the station waves included, which no output file holds.
  if ! "$PY" "$ROOT/tools/plot_run.py" "$OUT/$CASE.cfg" "$OUT/plots"; then
    echo "run_example: plotting failed" >&2
    exit 2
  fi
  echo "  $CASE outputs: $OUT  ($CASE.prt report, $CASE.slo/.qtr/.off/.mqn/.mqr/.mql/.vcc/.vcx column files, console.log)"
  echo "  $CASE plots:   $OUT/plots"
}

run_case curved_coast "$OUT_ROOT"
run_case groin_field "$OUT_ROOT/groin_field"

echo
echo "Example runs complete."
