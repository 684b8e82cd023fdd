# Two commands do all set-up on a fresh Debian machine: `make run` and `make test` (on a machine
# without make, `bash make.sh run` and `bash make.sh test`).
# The build's own make calls are no news to the reader: no "Entering directory" lines.
MAKEFLAGS += --no-print-directory
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The order of the single-process run; give SEED=n to repeat one.
SEED ?= $(shell echo $$(( $$(date +%s) % 99999 + 1 )))
# The tests built with AddressSanitizer and UndefinedBehaviorSanitizer live apart.
ASAN_DIR ?= build-asan

.PHONY: all deps desktop configure build program run test sanitize bench pictures clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@bash scripts/heartbeat.sh building cmake --build $(BUILD_DIR) -j $(JOBS)

# The program alone, its three editions: what `make run` needs before the window appears (the tests,
# the benchmarks and the drawing tool come with `make build` and `make test`).
PROGRAM = kwmath kwmath-single kwmath-network

program: configure
	@bash scripts/heartbeat.sh building cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAM)

# The program's windows need a desktop session; without one, say so before a long first build.
desktop:
	@bash scripts/check-desktop.sh make

run: desktop
	@$(MAKE) program
	@$(BUILD_DIR)/kwmath

# Besides every test in a process of its own, ctest runs the whole suite once more in one process
# (Suite.AllInOneProcessShuffled), in the order SEED shuffles it to. Each test takes one of JOBS
# processors (the resource file); the screen reader's check, which mostly waits for speech, takes none
# and runs beside them.
test: build
	@echo "Every test in a process of its own, $(JOBS) at a time, and the whole suite in one process, shuffled with seed $(SEED) (make test SEED=$(SEED) repeats it)"
	@printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpus": [{"id": "0", "slots": %d}]}]}\n' $(JOBS) \
		>$(BUILD_DIR)/processors.json
	@cd $(BUILD_DIR) && KW_SEED=$(SEED) QT_QPA_PLATFORM=offscreen bash $(CURDIR)/scripts/heartbeat.sh testing ctest --output-on-failure \
		-j $$(( $(JOBS) + 1 )) --resource-spec-file processors.json
	@echo "The canvas's tests in one process, shuffled with seed $(SEED)"
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tests/canvas/kwcanvastests --gtest_shuffle --gtest_random_seed=$(SEED) --gtest_brief=1

# The canvas's tests, then the whole suite under the sanitizers, shuffled, in four shards per processor with one process
# per processor at a time: any memory error, undefined behaviour or leak of ours fails it (the font
# and main-loop libraries' own leaks at exit are suppressed in the tests' own code, so no child
# needs to read a file of the tree).
sanitize: deps
	@cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DKW_SANITIZE=ON -DKW_BUILD_BENCH=OFF >/dev/null
	@echo "Building the tests with AddressSanitizer and UndefinedBehaviorSanitizer in $(ASAN_DIR)/"
	@$(SANITIZER_ENV) bash scripts/heartbeat.sh building cmake --build $(ASAN_DIR) -j $(JOBS) --target kwtests kwcanvastests
	@echo "The canvas's tests under the sanitizers, shuffled with seed $(SEED)"
	@$(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen $(ASAN_DIR)/tests/canvas/kwcanvastests --gtest_shuffle --gtest_random_seed=$(SEED) \
		--gtest_brief=1
	@echo "Whole suite under the sanitizers in $(SHARDS) shards, $(JOBS) at a time, shuffled with seed $(SEED)"
	@$(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen bash scripts/heartbeat.sh testing bash scripts/run-shards.sh $(ASAN_DIR)/tests/kwtests $(SHARDS) $(SEED) \
		$(ASAN_DIR)/shard-logs $(JOBS)

SHARDS = $(shell echo $$(( 4 * $(JOBS) )))
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:hard_rss_limit_mb=4000 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

bench: build
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/kwbench --benchmark_filter=-BM_NextProblem
	@QT_QPA_PLATFORM=offscreen sh bench/next_problem.sh $(BUILD_DIR)/bench/kwbench

pictures: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tools/kwpictures pictures

clean:
	@rm -rf $(BUILD_DIR) $(ASAN_DIR)
