# Thin wrapper around CMake. `make example` builds (Release) and runs the
# bundled example; `make test` builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test.
JOBS ?= 2

.PHONY: all example test bench deps clean

all:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS)

deps:
	@command -v cmake >/dev/null && command -v g++ >/dev/null && test -e /usr/lib/x86_64-linux-gnu/cmake/GTest/GTestConfig.cmake || \
	  (apt-get update && apt-get install -y cmake g++ libgtest-dev libbenchmark-dev)

example: deps all
	./tools/run_example.sh build/release/shoalix

test: deps
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DSHOALIX_SANITIZE=ON
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DSHOALIX_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build build/bench -j $(JOBS)
	./tools/run_bench.sh build/bench

clean:
	rm -rf build
