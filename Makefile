# The two commands of the README. Both install what is missing first.
JOBS ?= $(shell nproc)

.PHONY: deps dev asan run test fuzz bench clean

deps:
	@scripts/install-deps

dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

# The game starts at the first scene of the build.
run: dev
	./build/dev/nextstop

test: dev asan
	ctest --test-dir build/dev --output-on-failure -j $(JOBS)
	ctest --test-dir build/asan --output-on-failure -j $(JOBS)
	@scripts/fuzz-briefly

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

clean:
	rm -rf build
