#!/usr/bin/env bash
# Regenerate the reference outputs of the whole-program test.
#
#   tools/update_references.sh path/to/shoalix     (or: make references)
#
# Each reference case is a folder tests/reference/NAME/ that holds the
# expected outputs of one run: the print file, the eight column files and
# console.txt (the standard output). Its inputs are the bundled example
# examples/NAME/ (configuration NAME.cfg and its data files) or, for a case
# that is not an example, the folder tests/reference/NAME/input/. The run is
# made in a fresh temporary folder holding a copy of the inputs, exactly as
# the test makes it; every file the run creates there replaces the one of
# the same name in tests/reference/NAME/ (older outputs are removed first).
# The banner line naming the executable is written as "Executable: shoalix"
# so that the references hold no path of this machine.
#
# A change of the references is a change of the model's results: commit it
# on its own, saying why the results changed.
set -euo pipefail

usage() { echo "usage: $0 path/to/shoalix" >&2; exit 64; }
[ $# -eq 1 ] || usage

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
case "$1" in
  /*) BIN="$1" ;;
  *)  BIN="$(pwd)/$1" ;;
esac
[ -x "$BIN" ] || { echo "update_references: not an executable: $1" >&2; exit 1; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# The cases: every bundled example, and every reference folder with inputs.
cases=()
for dir in "$ROOT"/examples/*/; do
  name="$(basename "$dir")"
  [ -f "$dir/$name.cfg" ] && cases+=("$name:$dir")
done
for dir in "$ROOT"/tests/reference/*/input/; do
  [ -d "$dir" ] || continue
  name="$(basename "$(dirname "$dir")")"
  cases+=("$name:$dir")
done

for entry in "${cases[@]}"; do
  name="${entry%%:*}"
  inputs="${entry#*:}"
  run="$WORK/$name"
  mkdir -p "$run"
  cp -p "$inputs"/* "$run/"
  before="$(cd "$run" && ls)"
  echo "update_references: running $name"
  status=0
  (cd "$run" && "$BIN" "$name.cfg" > console.txt) || status=$?
  if [ "$status" -ne 0 ]; then
    echo "update_references: $name ended with status $status; references left as they were" >&2
    exit 1
  fi
  ref="$ROOT/tests/reference/$name"
  mkdir -p "$ref"
  # Outputs of an earlier run go; the inputs and notes of the case stay.
  find "$ref" -maxdepth 1 -type f ! -name 'README.md' -delete
  for f in $(cd "$run" && ls); do
    if ! grep -qxF "$f" <<< "$before"; then
      sed 's/^\( *Executable: \).*$/\1shoalix/' "$run/$f" > "$ref/$f"
    fi
  done
  echo "update_references: $name -> tests/reference/$name/ ($(cd "$run" && ls | grep -cvxF "$before") files)"
done
