# make play: install what is missing, build the game (not the tests and benchmarks), start it.
# make test: install what is missing, build, run every test through CTest.
# make web: the browser build in build/web (served by build/bin/ringwash-server --web build/web).
# make test-web: the web build's end-to-end tests in headless Chromium.
.PHONY: play test test-asan build configure deps clean web web-deps test-web

SHELL := /bin/bash
PRESET ?= release
WEB_BUILD := build/web-build

deps:
	@bash scripts/install-deps.sh

# What play needs: the game, which brings the share/ folder it loads its data and assets from.
PLAY_TARGETS := ringwash

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

play: configure
	@cmake --build --preset $(PRESET) --target $(PLAY_TARGETS)
	./build/bin/ringwash

test: build
	ctest --preset $(PRESET)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

web-deps:
	@bash scripts/install-deps.sh --web
	@bash scripts/build-web-deps.sh

# The desktop build comes first: it draws the page's icons and serves the page.
web: build web-deps
	@. scripts/web-env.sh && emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@. scripts/web-env.sh && cmake --build $(WEB_BUILD)

test-web: web
	@bash tests/web/run.sh

clean:
	rm -rf build build-debug build-asan
