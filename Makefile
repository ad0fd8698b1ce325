# make play: install what is missing, build release, start the game.
# make test: install what is missing, build, run every test through CTest.
.PHONY: play test test-asan build deps clean

PRESET ?= release

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

play: build
	./build/bin/ringwash

test: build
	ctest --preset $(PRESET)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

clean:
	rm -rf build build-debug build-asan
