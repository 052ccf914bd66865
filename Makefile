# Fresh Debian machine:  make run   (install, build, launch)   |   make test   (install, build, all tests)
JOBS ?= $(shell nproc)
BUILD_REL := build/release
BUILD_ASAN := build/asan
BUILD_FUZZ := build/fuzz

.PHONY: setup build build-game run test test-release test-asan test-fuzz fuzz bench clean format web web-deps serve test-web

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

test: test-release test-asan test-fuzz test-web

test-release: build
	ctest --test-dir $(BUILD_REL) --output-on-failure -j $(JOBS)

test-asan: setup
	cmake --preset asan >/dev/null
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS) -LE window

# Each fuzz target briefly on its seeds and saved findings (tools/fuzz.sh runs them at length).
test-fuzz: setup
	@if bash tools/fuzz.sh --available; then \
		cmake --preset fuzz >/dev/null && \
		cmake --build $(BUILD_FUZZ) -j $(JOBS) --target mechline_fuzz_targets && \
		ctest --test-dir $(BUILD_FUZZ) --output-on-failure -j $(JOBS); \
	else \
		echo "SKIPPED: fuzz regression tests: clang++ cannot link a libFuzzer target (clang, libclang-rt-14-dev)"; \
	fi

fuzz: setup
	bash tools/fuzz.sh $(FUZZ_SECONDS)

# The window benchmark needs a display: without one the benchmarks run on a virtual one.
BENCH_DISPLAY := $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24")

bench: build
	$(BENCH_DISPLAY) ./$(BUILD_REL)/bench/mechline_bench --benchmark_min_time=0.05

# Formats every C++ source of the tree; the tests check it (tools/check-format.sh).
format: setup
	bash tools/check-format.sh --fix

# The browser build (docs/web.md): build/web/ holds the page; its libraries are cached by
# tools/web-deps.sh outside the checkout; build/emscripten is the CMake tree.
BUILD_WEB := build/emscripten
PORT ?= 8080

web-deps:
	@bash tools/web-deps.sh >/dev/null

web: web-deps
	MECHLINE_WEB_DEPS="$$(bash tools/web-deps.sh --print-cache)/deps.cmake" cmake --preset web >/dev/null
	cmake --build $(BUILD_WEB) -j $(JOBS)

serve: web
	python3 web/serve.py --port $(PORT) build/web

# The unit tests under node, the node-built game against the native one (test-release builds
# it first) and the page in headless Chromium.
test-web:
	@if bash tools/web-deps.sh --available; then \
		$(MAKE) --no-print-directory web && \
		ctest --test-dir $(BUILD_WEB) --output-on-failure -j $(JOBS) --timeout 300; \
	else \
		echo "SKIPPED: browser tests: the packages of tools/web-packages.txt are missing and cannot be installed (no root or sudo)"; \
	fi

clean:
	rm -rf build
