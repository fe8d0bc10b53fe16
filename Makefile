# Two entry points: `make run` starts the game, `make test` runs every test in both builds.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
# What `make run` needs: the game, the packer and the package it makes from content/.
RUN_TARGETS := vuzozez vuzozez-pack vuz_package

.PHONY: api-docs help deps configure build build-asan build-run run test test-normal test-asan bench format clean

help:
	@echo "make run    # builds, packs content/ and runs the game (headless when there is no display)"
	@echo "make test   # builds the normal and the ASan+UBSan build and runs every test in both"

deps:
	@scripts/setup-deps

# Warnings are errors in the project's own builds. A build folder is configured again when this
# file changed, so its options follow it.
$(BUILD)/build.ninja: Makefile
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVUZ_WERROR=ON
	@touch $@

$(ASAN_BUILD)/build.ninja: Makefile
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DVUZ_SANITIZE=ON -DVUZ_BENCH=OFF \
	  -DVUZ_WERROR=ON
	@touch $@

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Only what the game needs, so a first run is as short as it can be.
build-run: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)

# Headless unless a display is there.
run: build-run
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  $(BUILD)/apps/vuzozez/vuzozez $(ARGS); \
	else \
	  $(BUILD)/apps/vuzozez/vuzozez --headless $(ARGS); \
	fi

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

test: test-normal test-asan

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Writes docs/script-api.md and docs/lua-stubs/ again from the class registrations.
api-docs: configure
	cmake --build $(BUILD) -j $(JOBS) --target vuzozez-apidoc
	$(BUILD)/apps/apidoc/vuzozez-apidoc --out docs

format:
	find src apps tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
