# The two commands a newcomer needs: `make play` and `make test`.
# Everything else here serves them (and `make bench` for the benchmarks).

BUILD      ?= build
WIN_BUILD  ?= $(BUILD)/win32
WEB_BUILD  ?= $(BUILD)/web
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: all deps build play windows web test test-fast test-windows test-web test-asan test-tsan fuzz soak bench clean generated

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Only what the demo needs: the player, the tool and the example blocks.
play: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target vanu vanu-tool examples
	@bash scripts/play.sh $(BUILD)

# The Windows player and the engine's tests, cross-built with mingw-w64 into
# $(WIN_BUILD), inside the Linux build whose vanu-tool compiles the examples
# (and packs Windows games: `vanu-tool pack --target windows`).
$(WIN_BUILD)/CMakeCache.txt: | $(BUILD)/CMakeCache.txt
	cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANU_HOST_TOOL=$(abspath $(BUILD))/vanu-tool

windows: deps $(WIN_BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target vanu-tool
	cmake --build $(WIN_BUILD) -j $(JOBS)

# The browser's player, built with emscripten into $(WEB_BUILD): one script
# with its WebAssembly inside, and the page vanu-tool pack --target web puts
# a game into. Compiled objects are shared through ccache like the others.
$(WEB_BUILD)/CMakeCache.txt: | $(BUILD)/CMakeCache.txt
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

web: deps $(WEB_BUILD)/CMakeCache.txt
	cmake --build $(WEB_BUILD) -j $(JOBS) --target vanu

# The packed demo played in headless Chromium against the Linux player (not
# yet part of `make test`).
test-web: web
	cmake --build $(BUILD) -j $(JOBS) --target vanu vanu-tool examples
	bash scripts/run-web-tests.sh $(BUILD)

# The files written from the code (docs/contributing.md): the class and
# property reference, the schema of project text and the pinned block layout.
generated: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target vanu-tool test_tools
	$(BUILD)/vanu-tool reference > docs/reference.md
	$(BUILD)/vanu-tool schema > docs/project-text.schema.json
	VANU_WRITE_LAYOUT=1 $(BUILD)/tests/test_tools --gtest_filter='BlockFormat.*'

# Every test: the normal build (with the OpenGL tests on Mesa's software
# renderer), then the sanitizer builds, then the fuzzers for a bounded time,
# then the Windows build's tests under Wine (with its OpenGL tests and the
# packed demo played under Wine against the Linux player).
test: test-fast test-asan test-tsan fuzz test-windows

test-fast: build
	bash scripts/run-tests.sh $(BUILD)

# The Linux build's tests that drive the player as a program run there too,
# with the Windows player under Wine as the player under test; the packed
# demo is compared with the Linux player's frames.
WINE_DRIVEN_TESTS = vanu examples test_player test_player_gl test_tools_gl test_windows

test-windows: windows
	cmake --build $(BUILD) -j $(JOBS) --target $(WINE_DRIVEN_TESTS)
	bash scripts/run-windows-tests.sh $(WIN_BUILD) $(BUILD)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DVANU_SANITIZE=ON -DVANU_FUZZ=ON -DVANU_BENCH=OFF

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE '^(gl|windows)$$'

# ThreadSanitizer on the folders whose code shares data between threads:
# the audio thread, the web fetches, the watchdog and the frame driver that
# hands work to them. Only their test programs are built, to keep it short.
# Races are what it looks for: death tests end the process on purpose with
# threads still running, which it would otherwise report as leaks.
TSAN_TESTS = test_audio test_app test_commands test_platform test_runtime

$(TSAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DVANU_TSAN=ON -DVANU_BENCH=OFF

test-tsan: deps $(TSAN_BUILD)/CMakeCache.txt
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 report_thread_leaks=0" \
	  ctest --output-on-failure -j $(JOBS) -L '^(audio|app|commands|platform|runtime)$$'

fuzz: test-asan
	bash scripts/run-fuzzers.sh $(ASAN_BUILD) $(FUZZ_SECONDS)

# Headless captures of the examples and of a render-target-and-shader game,
# SOAK_RUNS times under each sanitizer (not part of `make test`: a thousand
# runs take about an hour each): a fault that shows once in hundreds of runs
# ends one with a report, kept in the build's soak-failures/.
SOAK_RUNS ?= 1000

soak: deps $(ASAN_BUILD)/CMakeCache.txt $(TSAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target vanu-tool
	bash scripts/soak-captures.sh $(ASAN_BUILD) $(SOAK_RUNS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target vanu-tool
	bash scripts/soak-captures.sh $(TSAN_BUILD) $(SOAK_RUNS)

# With the Windows build: one benchmark plays the demo under Wine.
bench: build windows
	bash scripts/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(WIN_BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
