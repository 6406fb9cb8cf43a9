# Thin wrapper over CMake + Ninja. SANITIZE=1 builds and tests under ASan + UBSan,
# with clang: that build holds the fuzz targets too (scripts/run-fuzz runs them),
# so the sanitizer suite and the fuzzers share every compiled object. WERROR=1
# (as CI builds) makes every compiler warning an error; without it a build
# folder CI used warns again.
BUILD ?= build
CMAKE_FLAGS += -DQUORIN_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)
ifeq ($(SANITIZE),1)
BUILD := build-sanitize
CMAKE_FLAGS += -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUORIN_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=Debug
else
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif
JOBS ?= $(shell nproc)
# Tests run four times as many at once as there are cores: most of a test's
# time is spent waiting on its server, its clock or its child programs, so
# that many keep the cores busy (on two cores the GNU suite took 65 s so,
# 114 s with twice as many as cores).
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 4 )))

.PHONY: all bootstrap configure build test run launcher bench fuzz soak clean

all: build

bootstrap:
	@bash scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan-system-libs.supp ctest --output-on-failure -j $(TEST_JOBS) --timeout 300

run: build
	@DEMO=$(DEMO) bash scripts/run-demo $(BUILD)

launcher: build
	@bash scripts/run-launcher $(BUILD)

bench: build
	@bash scripts/run-bench $(BUILD)

fuzz:
	@bash scripts/run-fuzz explore

# A whole service of ORDERS orders (default 5000) over three headless terminals
# under faults, the share's disk full at times too (as root, which mounts the
# share as a tmpfs), from a seed of the clock (SEED=N repeats a run).
ORDERS ?= 5000
SEED ?= $(shell date +%s)
soak: build
	@$(BUILD)/tests/service/quorin-service --build $(BUILD) --seed $(SEED) --orders $(ORDERS) \
	  --disk-full

clean:
	rm -rf build build-sanitize
