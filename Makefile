# Fresh Debian machine:  make run   (install, build, launch)   |   make test   (install, build, all tests)
JOBS ?= $(shell nproc)
BUILD_REL := build/release
BUILD_ASAN := build/asan

.PHONY: setup build build-game run test test-release test-asan bench clean format

setup:
	@bash tools/setup.sh

build: setup
	cmake --preset release >/dev/null
	cmake --build $(BUILD_REL) -j $(JOBS)

# The program alone: tests and benchmarks are built by `make test` and `make bench`.
build-game: setup
	cmake --preset release >/dev/null
	cmake --build $(BUILD_REL) -j $(JOBS) --target mechline

run: build-game
	./$(BUILD_REL)/app/mechline $(ARGS)

test: test-release test-asan

test-release: build
	ctest --test-dir $(BUILD_REL) --output-on-failure -j $(JOBS)

test-asan: setup
	cmake --preset asan >/dev/null
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS) -LE window

# The window benchmark needs a display: without one the benchmarks run on a virtual one.
BENCH_DISPLAY := $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24")

bench: build
	$(BENCH_DISPLAY) ./$(BUILD_REL)/bench/mechline_bench --benchmark_min_time=0.05

format:
	find host framework shell game app bench \( -name '*.h' -o -name '*.cpp' \) | xargs clang-format -i

clean:
	rm -rf build
