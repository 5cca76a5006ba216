# Thin wrapper around CMake. `make example` builds the program and the
# Python module alone (Release; not the tests), installs the package for
# Debian's Python and runs the bundled examples; `make test` builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test. `make references` rewrites
# the pinned outputs of the whole-program test (tests/reference/) from a
# Release build: only for a deliberate change of the results.
JOBS ?= 2

# Debian packages of the Python package (shoalix), its tests and the plots.
PY_DEBS = python3-numpy python3-xarray python3-netcdf4 python3-cftime python3-pandas python3-pytest \
          python3-scipy python3-dask python3-distributed \
          python3-matplotlib pybind11-dev python3-dev

.PHONY: all example test references bench deps python clean

all:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS)

deps:
	@command -v cmake >/dev/null && command -v g++ >/dev/null && test -e /usr/lib/x86_64-linux-gnu/cmake/GTest/GTestConfig.cmake || \
	  (apt-get update && apt-get install -y cmake g++ libgtest-dev libbenchmark-dev)
	@missing=$$(for p in $(PY_DEBS); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	  if [ -n "$$missing" ]; then apt-get update && apt-get install -y $$missing; fi

example: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS) --target shoalix _core
	./tools/install_python.sh build/release
	./tools/run_example.sh build/release/shoalix

# Makes `import shoalix` work in Debian's /usr/bin/python3 from any folder:
# a .pth file in its site-packages names this checkout's build/release/python
# (one file for the machine: replacing another checkout's says so, loudly).
python: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS) --target _core
	./tools/install_python.sh build/release

test: deps
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DSHOALIX_SANITIZE=ON
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

references: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS) --target shoalix
	./tools/update_references.sh build/release/shoalix

bench: deps
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DSHOALIX_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build build/bench -j $(JOBS)
	./tools/run_bench.sh build/bench

clean:
	rm -rf build
