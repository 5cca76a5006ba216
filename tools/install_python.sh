#!/usr/bin/env bash
# Installs the shoalix Python package of a build for Debian's Python.
#
#   tools/install_python.sh BUILD_DIR
#
# BUILD_DIR/python/shoalix holds the compiled module shoalix._core and links
# to the package's files in python/shoalix/. A file shoalix.pth in the first
# site-packages folder of /usr/bin/python3 (/usr/local/lib/python3.X/
# dist-packages) names BUILD_DIR/python, so `import shoalix` works from any
# folder and follows every later build of this checkout. There is one such
# file for the whole machine: when it named another build (another
# checkout), this says so loudly, naming both. Then checks the import from /
# (without PYTHONPATH) and that it finds this build.
#
# SHOALIX_SITE_PACKAGES names another folder for the .pth file (the tests
# use a folder of their own).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 64; }
DIR="$(cd "$1" && pwd)/python"
if ! ls "$DIR"/shoalix/_core*.so >/dev/null 2>&1; then
  echo "install_python: no compiled module in $DIR/shoalix (build the _core target)" >&2
  exit 1
fi
SITE="${SHOALIX_SITE_PACKAGES:-$(/usr/bin/python3 -c 'import site; print(site.getsitepackages()[0])')}"
PTH="$SITE/shoalix.pth"
mkdir -p "$SITE"
if [ -f "$PTH" ]; then
  OLD="$(head -n 1 "$PTH")"
  if [ "$OLD" != "$DIR" ]; then
    {
      echo "install_python: ****************************************************************"
      echo "install_python: $PTH named another build:"
      echo "install_python:     $OLD"
      echo "install_python: it now names this one:"
      echo "install_python:     $DIR"
      echo "install_python: every /usr/bin/python3 on this machine imports shoalix from here on"
      echo "install_python: ('make python' in the other checkout points it back)."
      echo "install_python: ****************************************************************"
    } >&2
  fi
fi
echo "$DIR" > "$PTH"
cd / && env -u PYTHONPATH /usr/bin/python3 - "$SITE" "$DIR" <<'EOF'
import os, site, sys
# The folder of the .pth file and what it names come first, as the first
# site-packages folder does for the machine's python3 (a folder of the
# tests' own would otherwise come after the machine's install).
before = list(sys.path)
site.addsitedir(sys.argv[1])
sys.path[:] = [p for p in sys.path if p not in before] + before
import shoalix
found = os.path.dirname(shoalix.__path__[0])
print("shoalix", shoalix.__version__, "for", sys.executable, "from", shoalix.__path__[0])
if os.path.realpath(found) != os.path.realpath(sys.argv[2]):
    sys.exit("install_python: another shoalix comes first on the path: %s" % found)
EOF
