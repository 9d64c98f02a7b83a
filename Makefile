# The two commands of the README: `make play` and `make test`; and the checked
# runs: `make check` (the suite under AddressSanitizer, LeakSanitizer and UBSan),
# `make soak` (the long matches alone, checked) and `make fuzz` (the readers under
# libFuzzer for FUZZ_SECONDS each). CHECK_TESTS passes ctest options to `make
# check`, e.g. CHECK_TESTS="-LE soak" to leave the soak out.
#
# `make play` needs only the game's packages: it installs that set alone and
# configures the build folder without the tests, benchmarks and fuzz targets
# (TARVEX_TESTS=OFF); every other target installs everything and configures the
# same folder with them (the objects already built stay, so switching costs a
# reconfiguration, not a rebuild).
BUILD ?= build
CHECK_BUILD ?= build-check
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
CHECK_TESTS ?=

.PHONY: deps deps-game configure configure-game build play test bench clean check-build check soak fuzz

deps:
	bash tools/install-deps.sh all

deps-game:
	bash tools/install-deps.sh game

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_TESTS=ON

configure-game: deps-game
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_TESTS=OFF

# Everything: the game, the tests, the benchmarks and the tools.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the game needs (the program, its data and the generated assets), then the game.
play: configure-game
	cmake --build $(BUILD) -j $(JOBS) --target tarvex022916
	$(BUILD)/tarvex022916

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The checked build: every undefined behaviour and memory fault stops the test
# that meets it, and leaks at exit fail it (tools/lsan-suppressions.txt names the
# one library leak that is not ours).
check-build check soak: export ASAN_OPTIONS = detect_leaks=1:strict_string_checks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
check-build check soak: export UBSAN_OPTIONS = print_stacktrace=1:halt_on_error=1
check-build check soak: export LSAN_OPTIONS = suppressions=$(CURDIR)/tools/lsan-suppressions.txt

check-build: deps
	cmake -S . -B $(CHECK_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVEX_SANITIZE=ON -DTARVEX_TESTS=ON
	cmake --build $(CHECK_BUILD) -j $(JOBS)

check: check-build
	cd $(CHECK_BUILD) && ctest --output-on-failure -j $(JOBS) $(CHECK_TESTS)

soak: check-build
	cd $(CHECK_BUILD) && ctest --output-on-failure -j $(JOBS) -L soak

fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash tools/fuzz.sh

bench: build
	@for b in $(BUILD)/bench/*/*_bench; do echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf $(BUILD) $(CHECK_BUILD) build-fuzz
