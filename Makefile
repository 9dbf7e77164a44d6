# make run    installs what building and running need, builds tinteld and
#             starts it on its defaults
# make test   installs what the tests need as well and runs every test in
#             four builds side by side: optimised, AddressSanitizer +
#             UndefinedBehaviorSanitizer, ThreadSanitizer (the HTTP server,
#             the service's tests and the HTTP corpus), and the fuzz targets,
#             each replaying its committed corpus (fuzz/corpus/TARGET) and
#             running for a few seconds
# make fuzz   builds the fuzz targets (clang, libFuzzer, sanitizers) in
#             build-fuzz and runs each for FUZZ_SECONDS
# make bench  installs the peer highlighters and corpus sources, builds the
#             benchmarks and the corpus, and checks each corpus file's token mix
# make growth times every lexer on generated texts of two sizes and reports
#             the lexers whose time grows with the square of the text, then
#             lexes their slowest texts at 1 MiB under the service's budget
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: run test deps deps-test build build-tests build-asan build-tsan build-fuzz test-opt test-asan test-tsan test-fuzz fuzz bench growth clean

OPT_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g"

deps:
	@scripts/deps

deps-test:
	@scripts/deps test

# The program alone; the tests are configured only where GoogleTest is.
build: deps
	@cmake -S . -B build $(CMAKE_GEN) $(OPT_FLAGS) >/dev/null
	@cmake --build build -j $(JOBS) --target tinteld

build-tests: deps-test
	@cmake -S . -B build $(CMAKE_GEN) $(OPT_FLAGS) -DTINTEL_TESTS=ON >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: deps-test
	@cmake -S . -B build-asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DTINTEL_SANITIZE=ON -DTINTEL_TESTS=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)

test-opt: build-tests
	@cd build && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	@cd build-asan && ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer over what runs on many threads: the HTTP layer, the
# service and its program (every library they link is instrumented), and the
# HTTP fuzz corpus replayed into a server in the same process.
TSAN_TESTS := platform_httpserver_test tinteld_test tinteld_process_test tinteld_hostile_test \
  tinteld_connection_test tinteld_head_timeout_test tinteld_hammer_test
TSAN_TARGETS := $(TSAN_TESTS) http_replay tinteld tinteld_relocated

build-tsan: deps-test
	@cmake -S . -B build-tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DTINTEL_TSAN=ON -DTINTEL_TESTS=ON >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target $(TSAN_TARGETS)

test-tsan: build-tsan
	@cd build-tsan && ctest --output-on-failure -j $(JOBS) -R '^($(subst $(eval) ,|,$(strip $(TSAN_TESTS) http_fuzz_replay)))$$'

# Every library instrumented for coverage, with the sanitizers; clang 19 is
# the Debian clang whose C++23 library support matches g++ 12's.
FUZZ_CC := clang-19
FUZZ_CXX := clang++-19
FUZZ_FLAGS := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
FUZZ_SECONDS ?= 300

build-fuzz: deps-test
	@cmake -S . -B build-fuzz $(CMAKE_GEN) -DTINTEL_FUZZ=ON \
	  -DCMAKE_C_COMPILER=$(FUZZ_CC) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" \
	  -DCMAKE_C_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
	@cmake --build build-fuzz --target fuzzers -j $(JOBS)

# The committed corpora replayed, and a few seconds per target, keep them
# building and honest.
test-fuzz: build-fuzz
	@fuzz/run.sh build-fuzz 5

fuzz: build-fuzz
	@fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# All flavours build at once; a failure in any fails the target.
test: deps-test
	@$(MAKE) --no-print-directory -j4 test-opt test-asan test-tsan test-fuzz

run: build
	@exec build/cmd/tinteld/tinteld

# Benchmarks: Google Benchmark, the peers and the corpus sources are
# installed only here.
bench:
	@scripts/deps bench
	@$(MAKE) --no-print-directory build
	@cmake --build build --target benchmarks -j $(JOBS)
	@bench/corpus build/corpus >/dev/null
	@bench/corpus_check build/corpus >/dev/null
	@echo "run: build/bench/tokenise_bench (TINTEL_CORPUS=build/corpus) and bench/peers"

# Lexing time against the size of generated texts, for every lexer (a few
# minutes, so not part of make test): reports each lexer whose time grows
# more than 8 times from n to 4n code points, with the text and the rule,
# and every text of 1 MiB code points that takes a second or more.
growth: build
	@cmake --build build --target growth -j $(JOBS)
	@build/bench/growth

clean:
	rm -rf build build-asan build-tsan build-fuzz
