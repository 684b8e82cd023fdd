# Two commands do all set-up on a fresh Debian machine: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The order of the single-process run; give SEED=n to repeat one.
SEED ?= $(shell echo $$(( $$(date +%s) % 99999 + 1 )))

.PHONY: all deps configure build run test bench pictures clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/kwmath

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@echo "Whole suite in one process, shuffled with seed $(SEED) (make test SEED=$(SEED) repeats it)"
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tests/kwtests --gtest_shuffle --gtest_random_seed=$(SEED) --gtest_brief=1

bench: build
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/kwbench

pictures: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tools/kwpictures pictures

clean:
	@rm -rf $(BUILD_DIR)
