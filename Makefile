# The two commands of the README: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build play test bench clean

deps:
	bash tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Everything: the game, the tests, the benchmarks and the tools.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the game needs (the program, its data and the generated assets), then the game.
play: configure
	cmake --build $(BUILD) -j $(JOBS) --target tarvex022916
	$(BUILD)/tarvex022916

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*/*_bench; do echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf $(BUILD)
