# The two commands of a new user:
#   make run    builds the program (release tree) and starts it
#   make test   builds the test tree (debug, AddressSanitizer + UBSan) and runs every test
#   make fuzz   builds the program and the fuzz harnesses with clang++ (libFuzzer, ASan +
#               UBSan) in build/fuzz and runs each harness for FUZZ_SECONDS (default 60);
#               what they find stays in build/fuzz/crashes/<harness>/
# Each first installs the Debian packages the build needs when they are missing.

PACKAGES := cmake ninja-build pkg-config g++ libcairo2-dev libfontconfig-dev libfreetype-dev \
            libsdl2-dev fonts-liberation2 fonts-dejavu-core unixodbc-dev libsqliteodbc \
            odbc-postgresql postgresql googletest libgtest-dev libbenchmark-dev xvfb xauth \
            poppler-utils clang libclang-rt-14-dev
# The file passwords' hashes.
PACKAGES += libsodium-dev

JOBS ?= $(shell nproc)
WERROR ?= $(if $(CI),ON,OFF)
CTEST_ARGS ?=
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= $(JOBS)

.PHONY: run test build release deps bench fuzz clean

run: release
	./build/release/frame/kw6 $(ARGS)

release: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW6_TESTS=OFF -DKW6_WERROR=$(WERROR)
	cmake --build build/release -j $(JOBS)

build: deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKW6_SANITIZE=ON -DKW6_BENCH=ON -DKW6_WERROR=$(WERROR)
	cmake --build build/test -j $(JOBS)

test: build
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir build/test --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW6_TESTS=OFF -DKW6_BENCH=ON
	cmake --build build/bench -j $(JOBS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKW6_TESTS=OFF \
	  -DKW6_FUZZ=ON -DKW6_WERROR=$(WERROR)
	cmake --build build/fuzz -j $(JOBS)
	bash tools/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

deps:
	@bash tools/install-deps.sh $(PACKAGES)

clean:
	rm -rf build
