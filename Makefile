# All set-up lives here, so a fresh Debian machine needs only `make run` or `make test`.
BUILD     ?= build
SAN_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
# The tests that run script code on several threads.
TSAN_TESTS := tests/core/test_core:ScriptThread*:ScriptThreadCaches*:ForTestScript*:BehaviourTest.Worker*:BehaviourTest.ACall*:BehaviourTest.Rate*:HubTest.DataSync*:HubTest.QuitStops* tests/app/test_app:RunnerThreads* tests/script/test_script:EnvironmentRegistry*
JOBS      ?= $(shell nproc)
CMAKE_GEN := -G Ninja

DEB_PACKAGES := cmake ninja-build g++ pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev \
  nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev libssl-dev libasio-dev libzip-dev \
  libstb-dev libicu-dev libsqlite3-dev libcpp-httplib-dev zlib1g-dev lua5.4 python3

.PHONY: deps build test run bench test-sanitize test-tsan clean

deps:
	@missing=$$(for p in $(DEB_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  SUDO=$$( [ "$$(id -u)" = 0 ] || echo sudo ); \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing >/dev/null; \
	fi

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	$(BUILD)/src/app/gameshell $(ARGS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && echo "== $$(basename $$b)" && "$$b" --benchmark_min_time=0.2 || exit 1; done

test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DGS_SANITIZE=ON -DGS_BENCH=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGS_TSAN=ON -DGS_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_core test_app test_script
	@for t in $(TSAN_TESTS); do bin=$${t%%:*}; filter=$${t#*:}; \
	  echo "== $$bin $$filter"; \
	  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(TSAN_BUILD)/$$bin --gtest_filter="$$filter" || exit 1; done

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD)
