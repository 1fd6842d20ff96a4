# Front door for the everyday tasks; the build itself is CMake's. All output goes to build/.

JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_TARGETS ?= job tiff
FUZZ_SECONDS ?= 900
SOURCES = $(shell find src tests bench tools -name '*.cpp' -o -name '*.h')

BUILD_PACKAGES = g++ cmake
TEST_PACKAGES = $(BUILD_PACKAGES) libgtest-dev libgmock-dev libtiff-tools

# $(call build,folder,target,further CMake options)
build = cmake -S . -B $(1) --log-level=WARNING $(CMAKE_FLAGS) $(3) && \
	MAKEFLAGS=--no-print-directory cmake --build $(1) -j $(JOBS) --target $(2)
CTEST = ctest -j $(JOBS) --output-on-failure --no-tests=error

.PHONY: gado example test test-sanitized test-threads fuzz bench example-curves example-scans scattering-table \
	format check-format tidy clean

gado:
	@tools/need-packages $(BUILD_PACKAGES)
	@$(call build,build,gado)

example: gado
	@rm -rf build/example && cp -r examples/acetyl_chloride build/example
	@cd build/example && ../gado acetyl_chloride.job
	@tools/compare-with-truth build/example/truth.job build/example/acetyl_chloride.job_1.ks
	@echo "The report is build/example/acetyl_chloride.job_1.ks"

test:
	@tools/need-packages $(TEST_PACKAGES)
	@$(call build,build,gado_tests)
	$(CTEST) --test-dir build

test-sanitized:
	@tools/need-packages $(TEST_PACKAGES)
	@$(call build,build/asan,gado_tests,-DGADO_SANITIZE=address$(comma)undefined)
	$(CTEST) --test-dir build/asan

# Tests that start workers have "Threads" in their name.
test-threads:
	@tools/need-packages $(TEST_PACKAGES)
	@$(call build,build/tsan,gado_tests,-DGADO_SANITIZE=thread)
	$(CTEST) --test-dir build/tsan -R Threads

# Each of FUZZ_TARGETS for FUZZ_SECONDS, in JOBS processes; see tests/fuzz/README.md.
fuzz:
	@tools/need-packages $(BUILD_PACKAGES) clang libclang-rt-dev llvm
	@$(call build,build/fuzz,gado_fuzzers,-DCMAKE_CXX_COMPILER=clang++ -DGADO_FUZZ=ON \
		-DGADO_SANITIZE=address$(comma)undefined)
	@for target in $(FUZZ_TARGETS); do tests/fuzz/run build/fuzz $$target $(FUZZ_SECONDS) $(JOBS) || exit 1; done

bench:
	@tools/need-packages $(TEST_PACKAGES) libbenchmark-dev
	@$(call build,build,gado_bench)
	build/bench/gado_bench

example-curves:
	@tools/need-packages $(BUILD_PACKAGES)
	@$(call build,build,gado_simulate_curves)
	build/tools/gado_simulate_curves $(dir $(wildcard examples/*/truth.job))

example-scans:
	@tools/need-packages $(BUILD_PACKAGES)
	@$(call build,build,gado_simulate_scans)
	cd examples/plate && ../../build/tools/gado_simulate_scans

scattering-table:
	@tools/need-packages $(BUILD_PACKAGES)
	@$(call build,build,gado_scattering_table)
	build/tools/gado_scattering_table > build/scattering_table.inc
	mv build/scattering_table.inc src/diffraction/scattering_table.inc

format:
	@tools/need-packages clang-format
	@clang-format -i $(SOURCES)

check-format:
	@tools/need-packages clang-format
	@clang-format --dry-run --Werror $(SOURCES)

tidy: gado
	@tools/need-packages clang-tidy
	find src -name '*.cpp' | xargs -P $(JOBS) -n 4 clang-tidy -p build --quiet

clean:
	rm -rf build

comma := ,
