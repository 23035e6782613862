# Two entry points for a fresh Debian 12 machine (root, or sudo available):
#   make run   install what is missing, build, and open the example project
#   make test  install what is missing, build, and run every test
.PHONY: run test build deps bench sanitize clean

BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES := cmake make g++ qt6-base-dev qt6-svg-dev libqt6svg6-dev \
            libgl-dev libgtest-dev libbenchmark-dev xauth locales \
            pkg-config libopenblas-dev liblapacke-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
EXAMPLE := examples/demo.igm

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing >/dev/null; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory -s

run: build
	@if [ -f $(EXAMPLE) ]; then $(BUILD)/halvex2d $(EXAMPLE); else $(BUILD)/halvex2d; fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Tests again with the address and undefined-behaviour sanitizers.
sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DHALVEX_SANITIZE=ON -DHALVEX_BUILD_BENCH=OFF >/dev/null
	cmake --build build-asan -j $(JOBS) -- --no-print-directory -s
	cd build-asan && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) build-asan
