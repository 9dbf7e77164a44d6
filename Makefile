# make run   installs what is missing, builds and starts tinteld on its defaults
# make test  installs what is missing, builds twice (optimised, and with
#            AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test;
#            alongside, each fuzz target runs for a few seconds
# make fuzz  builds the fuzz targets (clang, libFuzzer, sanitizers) in
#            build-fuzz and runs each for FUZZ_SECONDS
# make growth  times every lexer on generated texts of two sizes and reports
#            the lexers whose time grows with the square of the text
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: run test deps build build-asan build-fuzz test-opt test-asan test-fuzz fuzz bench growth clean

deps:
	@scripts/deps

build: deps
	@cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: deps
	@cmake -S . -B build-asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DTINTEL_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)

test-opt: build
	@cd build && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	@cd build-asan && ctest --output-on-failure -j $(JOBS)

# Every library instrumented for coverage, with the sanitizers; clang 19 is
# the Debian clang whose C++23 library support matches g++ 12's.
FUZZ_CC := clang-19
FUZZ_CXX := clang++-19
FUZZ_FLAGS := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
FUZZ_SECONDS ?= 300

build-fuzz: deps
	@cmake -S . -B build-fuzz $(CMAKE_GEN) -DTINTEL_FUZZ=ON \
	  -DCMAKE_C_COMPILER=$(FUZZ_CC) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" \
	  -DCMAKE_C_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
	@cmake --build build-fuzz --target fuzzers -j $(JOBS)

# A few seconds per target keeps them building and honest.
test-fuzz: build-fuzz
	@fuzz/run.sh build-fuzz 5

fuzz: build-fuzz
	@fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# All flavours build at once; a failure in any fails the target.
test: deps
	@$(MAKE) --no-print-directory -j3 test-opt test-asan test-fuzz

run: build
	@exec build/cmd/tinteld/tinteld

# Benchmarks: the peers and corpus sources are installed only here.
bench: build
	@scripts/deps bench
	@cmake --build build --target benchmarks -j $(JOBS)
	@bench/corpus build/corpus >/dev/null
	@echo "run: build/bench/tokenise_bench (TINTEL_CORPUS=build/corpus) and bench/peers"

# Lexing time against the size of generated texts, for every lexer (a few
# minutes, so not part of make test): reports each lexer whose time grows
# more than 8 times from n to 4n code points, with the text and the rule.
growth: build
	@cmake --build build --target growth -j $(JOBS)
	@build/bench/growth

clean:
	rm -rf build build-asan build-fuzz
