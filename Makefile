# Two entry points: `make run` starts the game, `make test` runs every test in both builds and
# each fuzz target for a few seconds.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
# What `make run` needs: the game, the packer and the package it makes from content/.
RUN_TARGETS := vuzozez vuzozez-pack vuzozez-artgen vuzozez-devserver vuz_package

.PHONY: api-docs screenshot help deps configure build build-asan build-fuzz build-run dist run test test-normal test-asan test-fuzz fuzz bench format clean

help:
	@echo "make run    # builds, packs content/ and runs the game (headless when there is no display)"
	@echo "make test   # builds the normal and the ASan+UBSan build, runs every test in both, then fuzzes briefly"

deps:
	@scripts/setup-deps

# Warnings are errors in the project's own builds. Debug information is line tables only
# (-g1): enough for backtraces, gdb's line stepping and sanitizer reports, and it takes about
# a third off the compile time of full information. A build folder is configured again when
# this file changed, so its options follow it.
$(BUILD)/build.ninja: Makefile
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVUZ_WERROR=ON \
	  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
	@touch $@

$(ASAN_BUILD)/build.ninja: Makefile
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DVUZ_SANITIZE=ON -DVUZ_BENCH=OFF \
	  -DVUZ_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
	@touch $@

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The fuzz targets: clang with libFuzzer, ASan and UBSan (fuzz/).
$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S fuzz -B $(FUZZ_BUILD) $(CMAKE_GEN)

build-fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Only what the game needs, so a first run is as short as it can be.
build-run: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)

# A folder that runs from anywhere: the game, its media library and the package.
DIST ?= $(BUILD)/dist
dist: build-run
	@if [ -e "$(DIST)" ] && [ ! -x "$(DIST)/vuzozez" ]; then \
	  echo "dist: $(DIST) exists and is not an earlier dist folder; choose another DIST" >&2; exit 2; fi
	rm -rf "$(DIST)"
	cmake --install $(BUILD) --prefix "$(DIST)"

# Headless unless a display is there; the devserver runs beside the game (scripts/run-game).
run: build-run
	@scripts/run-game $(BUILD) $(ARGS)

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# libcurl and SDL are loaded when first used, so their thread-local data is allocated
# dynamically; GCC 12's leak checker misreads such blocks at exit (it takes the size from a
# glibc heap header that ASan's allocator does not write) and crashes. Without the tracking
# only such dynamically made blocks go unscanned; our own libraries' are static.
test-asan: build-asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# Every target for a few seconds from its seeds in fuzz/corpus/.
test-fuzz: build-fuzz
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS)

test: test-normal test-asan test-fuzz

# Fuzzing by hand: `make fuzz [FUZZ="file_list scene_file"] [FUZZ_SECONDS=600]`, one target
# after the other; FUZZ_SECONDS=0 runs until Ctrl-C. What a run learns is kept in
# $(FUZZ_BUILD)/grown/NAME for the next run; findings go to $(FUZZ_BUILD)/artifacts/.
FUZZ_SECONDS ?= 60
FUZZ ?= $(patsubst fuzz/corpus/%,%,$(wildcard fuzz/corpus/*))
fuzz: build-fuzz
	@mkdir -p $(FUZZ_BUILD)/artifacts
	@for t in $(FUZZ); do \
	  mkdir -p $(FUZZ_BUILD)/grown/$$t; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$t- $(FUZZ_BUILD)/grown/$$t fuzz/corpus/$$t || exit 1; \
	done

# Every benchmark program (or those in BENCH="bench_lua bench_boot"), options in BENCH_ARGS, then
# the table of bench/README.md's goals; fails when a benchmark could not run.
bench: build
	@BENCH="$(BENCH)" bench/run-all $(BUILD) $(BENCH_ARGS)

# Writes docs/script-api.md and docs/lua-stubs/ again from the class registrations.
api-docs: configure
	cmake --build $(BUILD) -j $(JOBS) --target vuzozez-apidoc
	$(BUILD)/apps/apidoc/vuzozez-apidoc --out docs

# The README's picture; a test checks that the committed one is what this makes.
screenshot: build-run
	scripts/screenshot $(BUILD) docs/screenshot.png

format:
	find src apps tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
