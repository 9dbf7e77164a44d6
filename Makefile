# make run   installs what is missing, builds and starts tinteld on its defaults
# make test  installs what is missing, builds twice (optimised, and with
#            AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: run test deps build build-asan test-opt test-asan bench clean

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

# Both flavours build at once; a failure in either fails the target.
test: deps
	@$(MAKE) --no-print-directory -j2 test-opt test-asan

run: build
	@if [ -x build/cmd/tinteld/tinteld ]; then exec build/cmd/tinteld/tinteld; \
	else echo "tinteld is not built yet: the web service has not landed."; fi

# Benchmarks: the peers and corpus sources are installed only here.
bench: build
	@scripts/deps bench
	@cmake --build build --target benchmarks -j $(JOBS)
	@bench/corpus build/corpus >/dev/null
	@echo "run: build/bench/tokenise_bench (TINTEL_CORPUS=build/corpus) and bench/peers"

clean:
	rm -rf build build-asan
