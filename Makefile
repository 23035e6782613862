# Two entry points for a fresh Debian 12 machine (root, or sudo available):
#   make run      install what is missing, build the program and its manual,
#                 and open the example project
#   make test     install what is missing, build everything, run every test
#   make install  the program, its manual, desktop entry and icon under
#                 PREFIX (default /usr/local), below DESTDIR when given
.PHONY: run test build program install deps bench sanitize fuzz clean

BUILD ?= build
PREFIX ?= /usr/local
# Parallel jobs of the build and the tests: make's own -j when one is given
# with a number (make -j4 run), else one per processor. Read inside the
# recipes, where make has put -j into MAKEFLAGS.
make_jobs = $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS)))
JOBS ?= $(if $(filter-out -j,$(filter -j%,$(MAKEFLAGS))),$(make_jobs),$(shell nproc))
# The build's own make keeps its job count: it must not take this make's
# job server, which the recipe does not hand on.
BUILD_TOOL = MAKEFLAGS= cmake --build $(BUILD) -j $(JOBS)
# Real packages only: dpkg never reports a virtual one as installed.
# fonts-dejavu-core holds the typefaces the manual names, so its pages are
# the same on every machine.
PACKAGES := cmake make g++ qt6-base-dev qt6-svg-dev \
            libgl-dev libgtest-dev libbenchmark-dev xauth locales \
            pkg-config libopenblas-dev liblapacke-dev librsvg2-bin fonts-dejavu-core
EXAMPLE := examples/demo.igm

# Asks dpkg only when everything is there; installs what is missing and
# waits for another package manager that holds the lock (tools/).
deps:
	@sh tools/install_packages.sh $(PACKAGES)

# The configure comes after the packages (order only: a present package
# triggers no new configure) and is keyed on the generated build system, so
# a configure that failed halfway, leaving only the cache, runs again.
$(BUILD)/Makefile: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# Everything: program, manual, tests, benchmarks and the project runner.
build: deps $(BUILD)/Makefile
	$(BUILD_TOOL) -- --no-print-directory -s

# What the window needs and nothing else: the program and its manual.
program: deps $(BUILD)/Makefile
	$(BUILD_TOOL) --target halvex2d manual -- --no-print-directory -s

run: program
	@if [ -f $(EXAMPLE) ]; then $(BUILD)/halvex2d $(EXAMPLE); else $(BUILD)/halvex2d; fi

# The CMake install of the program, manual, desktop entry, file type and
# icon; DESTDIR stages it (for a package) below another root.
install: program
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Tests again with the address and undefined-behaviour sanitizers.
sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DHALVEX_SANITIZE=ON -DHALVEX_BUILD_BENCH=OFF >/dev/null
	MAKEFLAGS= cmake --build build-asan -j $(JOBS) -- --no-print-directory -s
	cd build-asan && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# libFuzzer harnesses of every reader of outside input (fuzz/), built with
# clang and the address and undefined-behaviour sanitizers in build-fuzz,
# each run for FUZZ_SECONDS from the kept corpus tests/fuzz/corpus/<target>.
# New inputs go to build-fuzz/corpus, findings to build-fuzz/findings.
# Only this target needs clang; CI does not run it.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= project_file column_data project_round_trip inv_cfg settings_text \
                ini_looks stored_settings settings_line number_text selection_log import_model carotage section_file \
                import_preview carotage_draw selection_paste cfg_project
# A giant allocation (a picture sized from file coordinates, say) is a
# finding, as is a process beyond the memory a user's machine can spare.
FUZZ_MALLOC_MB ?= 256
FUZZ_RSS_MB ?= 2048
fuzz: deps
	@sh tools/install_packages.sh clang
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DHALVEX_FUZZ=ON -DHALVEX_BUILD_TESTS=OFF -DHALVEX_BUILD_BENCH=OFF >/dev/null
	MAKEFLAGS= cmake --build $(FUZZ_BUILD) -j $(JOBS) -- --no-print-directory -s
	@mkdir -p $(FUZZ_BUILD)/findings
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  dict=""; [ -f fuzz/dict/$$t.dict ] && dict="-dict=fuzz/dict/$$t.dict"; \
	  QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=fuzz/lsan.supp $(FUZZ_BUILD)/fuzz/fuzz_$$t $$dict -max_total_time=$(FUZZ_SECONDS) \
	    -rss_limit_mb=$(FUZZ_RSS_MB) -malloc_limit_mb=$(FUZZ_MALLOC_MB) -timeout=20 -max_len=65536 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$t- \
	    $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t || exit 1; \
	done

clean:
	rm -rf $(BUILD) build-asan $(FUZZ_BUILD)
