# The two commands of the README. Both install what is missing first.
JOBS ?= $(shell nproc)

PREFIX ?= $(HOME)/.local

.PHONY: deps dev asan release run test fuzz bench install uninstall clean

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
	@JOBS=$(JOBS) scripts/fuzz-briefly

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

bench: release

# A stripped release build into PREFIX (default ~/.local); its record stays in the prefix, so
# `make uninstall PREFIX=...` removes exactly that, whatever was built since.
install: release
	@scripts/install-build build/release "$(PREFIX)"

uninstall:
	@scripts/uninstall "$(PREFIX)"

clean:
	rm -rf build
