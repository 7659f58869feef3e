# SPDX-License-Identifier: GPL-3.0-or-later
# Melovir: `make run` builds and starts the program, `make test` builds and runs every test,
# `make bench` builds and runs the benchmarks, `make fuzz` builds and runs the fuzz targets,
# `make package` builds the Debian package,
# `make windows` cross-builds the Windows zip and MSI and `make test-windows` runs every test of them
# under Wine. Each first installs what is missing.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
XVFB := xvfb-run -a -s "-screen 0 1280x1024x24"
FUZZ_TARGETS := number_text rtf_reader variant
WINDOWS_DIR ?= build-windows
PACKAGE_DIR ?= build-package
# In the builds that the tests run (test, test-sanitize, windows and test-windows, and the
# build they need) a compiler warning is an error; `make run` and the others only warn.
WERROR ?= OFF
test test-sanitize windows test-windows: WERROR := ON
# Jobs of the one-time build of Qt for MinGW-w64 (it needs about 1 GB of memory per 6 jobs).
QT_JOBS ?= $(shell n=$$(nproc); echo $$((n < 6 ? n : 6)))

.PHONY: all deps build run test test-sanitize bench package fuzz windows-deps windows test-windows clean

all: build

deps:
	./scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMELOVIR_WERROR=$(WERROR)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	cd $(BUILD_DIR) && ./melovir

test: build test-sanitize
	$(XVFB) ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DMELOVIR_SANITIZE=ON -DMELOVIR_BENCHMARKS=OFF \
	  -DMELOVIR_WERROR=$(WERROR)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  $(XVFB) ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BUILD_DIR)-release -DCMAKE_BUILD_TYPE=Release -DMELOVIR_TESTS=OFF
	cmake --build $(BUILD_DIR)-release -j $(JOBS)
	for b in $$(find $(BUILD_DIR)-release/bench -maxdepth 1 -type f -executable -name 'bench_*' | sort); do \
	  $(XVFB) $$b || exit 1; \
	done

# The Debian package: a build without tests, with the compiler and linker flags Debian builds
# its packages with (all hardening on), packed by CPack from the install rules into
# $(PACKAGE_DIR)/melovir_<version>_<architecture>.deb.
package: deps
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all && \
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=None -DMELOVIR_TESTS=OFF -DMELOVIR_BENCHMARKS=OFF \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack

# Each libFuzzer target for FUZZ_SECONDS, seeded from fuzz/seeds/ (and the RTF reader also
# from the shipped documents); what it finds is kept in $(FUZZ_DIR)/corpus/, a crashing
# input in $(FUZZ_DIR)/crash-*.
fuzz:
	./scripts/install-deps fuzz
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DMELOVIR_FUZZ=ON -DMELOVIR_TESTS=OFF -DMELOVIR_BENCHMARKS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	mkdir -p $(FUZZ_DIR)/seeds/rtf_reader $(addprefix $(FUZZ_DIR)/corpus/,$(FUZZ_TARGETS))
	cp fuzz/seeds/rtf_reader/* docs/*.rtf $(FUZZ_DIR)/seeds/rtf_reader/
	cp -r fuzz/seeds/number_text fuzz/seeds/variant $(FUZZ_DIR)/seeds/
	for t in $(FUZZ_TARGETS); do \
	  ASAN_OPTIONS=detect_leaks=0 $(FUZZ_DIR)/fuzz/fuzz_$$t $(FUZZ_DIR)/corpus/$$t $(FUZZ_DIR)/seeds/$$t \
	    -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 -artifact_prefix=$(FUZZ_DIR)/ || exit 1; \
	done

windows-deps:
	./scripts/install-deps windows

# The Qt and giflib for MinGW are built once into cache folders, then reused; cached-build
# prints the folder, and only the folder, on its standard output.
windows: windows-deps
	qt=$$(JOBS=$(QT_JOBS) ./scripts/windows/cached-build mingw-qt) && \
	gif=$$(JOBS=$(QT_JOBS) ./scripts/windows/cached-build mingw-giflib) && \
	cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMELOVIR_WERROR=$(WERROR) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH="$$qt;$$gif" \
	  -DMELOVIR_LINUX_BUILD=$(CURDIR)/$(BUILD_DIR) && \
	cmake --build $(WINDOWS_DIR) -j $(JOBS) && \
	./scripts/windows/make-zip $(WINDOWS_DIR) "$$qt" && \
	./scripts/windows/make-msi $(WINDOWS_DIR)

# The tests run under Wine with its X11 driver mended (built once into the cache, like the Qt),
# and compare the Windows build's view with the Linux build's.
test-windows: windows build
	wine=$$(JOBS=$(QT_JOBS) ./scripts/windows/cached-build wine-x11) && \
	$(XVFB) ./scripts/windows/with-mended-wine "$$wine" ./scripts/windows/with-window-manager \
	  ctest --test-dir $(WINDOWS_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(BUILD_DIR)-release $(FUZZ_DIR) $(WINDOWS_DIR) $(PACKAGE_DIR)
