# make run   - install what is missing, build, install VQCalc and its skin
#              editor VQSkinEd into build/run/install (recorded for the user),
#              start VQCalc with the default skin
# make run-editor - the same, but start the skin editor VQSkinEd
# make test  - install what is missing, build with the sanitizers and every
#              warning an error (the benchmarks too, which it does not run),
#              run every test, and replay each fuzz target's seeds
#              (tests/fuzz/corpus/<target>) once through its entry point,
#              built with gcc as a plain program (replay_<target>), with no
#              time budget; a seed that takes over 10 s fails its replay
# make bench - build the benchmarks in Release and run them
# make fuzz  - build the fuzz targets with clang and run each for a short while,
#              from its seeds (tests/fuzz/corpus/<target>) with its dictionary
#              (tests/fuzz/<target>.dict) when it has one; what a run finds
#              (crash-*, slow-unit-*, ...) goes to build/fuzz/artifacts; an
#              input that takes over a minute is reported as a hang. Whole-file
#              writes leave their flushes out there (and in the replays)

JOBS ?= $(shell nproc)
TEST_DIR := build/test
RUN_DIR := build/run
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
# Long enough for long formulas and large records and skin files.
FUZZ_MAX_LEN ?= 8192

.PHONY: all deps run run-editor test bench fuzz format clean

all: run

deps:
	@tools/install-deps

test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVQ_SANITIZE=ON -DVQ_BENCH=ON -DVQ_WERROR=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: deps
	cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(RUN_DIR) -j $(JOBS) --target vqcalc vqskined
	@tools/run-vqcalc $(RUN_DIR)

run-editor: deps
	cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(RUN_DIR) -j $(JOBS) --target vqcalc vqskined
	@VQ_RUN_PROGRAM=vqskined tools/run-vqcalc $(RUN_DIR)

bench:
	@tools/install-deps --bench
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DVQ_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  "$$b" || exit 1; done

fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQ_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	@for f in $(FUZZ_DIR)/fuzz_*; do [ -f "$$f" ] && [ -x "$$f" ] || continue; \
	  n=$${f##*/fuzz_}; corpus=$(FUZZ_DIR)/corpus/$$n; mkdir -p "$$corpus" $(FUZZ_DIR)/artifacts; \
	  dict=; [ -f tests/fuzz/$$n.dict ] && dict=-dict=tests/fuzz/$$n.dict; \
	  echo "== $$f"; QT_QPA_PLATFORM=offscreen "$$f" -max_total_time=$(FUZZ_SECONDS) \
	    -rss_limit_mb=4096 -timeout=60 -max_len=$(FUZZ_MAX_LEN) -artifact_prefix=$(FUZZ_DIR)/artifacts/$$n- \
	    $$dict "$$corpus" tests/fuzz/corpus/$$n || exit 1; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
