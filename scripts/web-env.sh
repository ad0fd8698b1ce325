# shellcheck shell=bash
# The environment of the web build: source it (bash) before `emcmake cmake ...` or `emcc ...`.
# Points emscripten at our private config (writable cache with the wasm-exception runtime) and
# pkg-config / CMake at the WebAssembly libraries that scripts/build-web-deps.sh put in prefix/.
# Only for shells that build for the web: PKG_CONFIG_LIBDIR hides the host's libraries.
#   RINGWASH_WEB_DEPS   output root of build-web-deps.sh (default: <repo>/build/web-deps)
# Exports, besides the tools' own variables:
#   RINGWASH_WEB_PREFIX      the prefix with include/ and lib/
#   RINGWASH_WEB_NODE_FLAGS  node flags that run our wasm (exceptions, tail calls, no fetch)

_rw_web_env() {
  local repo out
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd) || return 1
  out=${RINGWASH_WEB_DEPS:-$repo/build/web-deps}
  case $out in /*) ;; *) out=$PWD/$out ;; esac
  out=${out%/}
  # The root ends up inside Python, apt and pkg-config files: plain path characters only.
  if [[ ! $out =~ ^(/[A-Za-z0-9._+-]+)+$ ]]; then
    echo "web-env: RINGWASH_WEB_DEPS must be a path of letters, digits and ._+- only: '$out'" >&2
    return 1
  fi
  export RINGWASH_WEB_DEPS=$out
  export RINGWASH_WEB_PREFIX=$out/prefix
  export EM_CONFIG=$out/emscripten/config
  # emconfigure resets PKG_CONFIG_PATH to EM_PKG_CONFIG_PATH; emcmake and plain emcc keep these.
  export EM_PKG_CONFIG_PATH=$RINGWASH_WEB_PREFIX/lib/pkgconfig
  export PKG_CONFIG_PATH=$EM_PKG_CONFIG_PATH
  export PKG_CONFIG_LIBDIR=$EM_PKG_CONFIG_PATH
  export CMAKE_PREFIX_PATH=$RINGWASH_WEB_PREFIX
  # Debian's emscripten needs Debian's node modules (acorn) whichever node runs it.
  export NODE_PATH=/usr/share/nodejs
  # Debian's emscripten with Debian's python: another python3 first in PATH (a pyenv shim, say)
  # costs a fifth of a second per compiler run.
  if [ -z "${EMSDK_PYTHON:-}" ] && [ -x /usr/bin/python3 ]; then export EMSDK_PYTHON=/usr/bin/python3; fi
  # A config from the environment would beat ours key by key.
  unset EM_CACHE EM_FROZEN_CACHE EM_PORTS

  # Node 20 has wasm exceptions and tail calls on by default and rejects the old switch for
  # exceptions; older nodes need the switches. Emscripten 3.1.6's loader takes node's fetch
  # for a browser's and cannot load the .wasm file with it.
  local flags="" v8 flag
  if command -v node >/dev/null; then
    v8=$(node --v8-options 2>/dev/null)
    for flag in --experimental-wasm-eh --experimental-wasm-return-call; do
      if grep -q -- "^  $flag " <<<"$v8"; then flags+="$flag "; fi
    done
    if node --no-experimental-fetch -e 0 2>/dev/null; then flags+="--no-experimental-fetch"; fi
  fi
  export RINGWASH_WEB_NODE_FLAGS=${flags% }
}
_rw_web_env
