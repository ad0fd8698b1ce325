#!/usr/bin/env bash
# Builds the web client's third-party libraries for WebAssembly from Debian source packages, with
# Debian's emscripten through a private config whose cache holds the wasm-exception runtime.
# Output root: $RINGWASH_WEB_DEPS, else <repo>/build/web-deps:
#   src/         source packages (as downloaded) and their unpacked trees
#   prefix/      static libraries, headers, lib/pkgconfig/, lib/cmake/
#   emscripten/  config (use with EM_CONFIG=..., or source scripts/web-env.sh), cache/, probe/
#   apt/         private apt config and lists (deb-src lines derived from the system's deb lines)
#   build/ logs/ stamps/
# A library is rebuilt when its Debian version, its build steps, its patches or a library it
# needs change; otherwise it is reported as found. Needs: scripts/install-deps.sh --web.
set -euo pipefail

SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/web-env.sh
source "$SCRIPTS/web-env.sh"
OUT=$RINGWASH_WEB_DEPS
PREFIX=$RINGWASH_WEB_PREFIX
SRC=$OUT/src BUILD=$OUT/build LOGS=$OUT/logs STAMPS=$OUT/stamps EMDIR=$OUT/emscripten APTDIR=$OUT/apt
PATCHES=$SCRIPTS/web-deps
JOBS=$(nproc)

# Every library: Debian source package and the exact version the mirror offers. The header-only
# ones come from the host's -dev packages, the same headers the native build compiles against.
LIBS=(sdl2 freetype harfbuzz box2d sqlite pixman cairo nlohmann-json tomlplusplus)
declare -A PACKAGE=(
  [sdl2]=libsdl2 [freetype]=freetype [harfbuzz]=harfbuzz [box2d]=box2d [sqlite]=sqlite3
  [pixman]=pixman [cairo]=cairo [nlohmann-json]=nlohmann-json3-dev [tomlplusplus]=libtomlplusplus-dev
)
declare -A VERSION=(
  [sdl2]=2.26.5+dfsg-1 [freetype]=2.12.1+dfsg-5+deb12u4 [harfbuzz]=6.0.0+dfsg-3 [box2d]=2.4.1-3
  [sqlite]=3.40.1-2+deb12u2 [pixman]=0.42.2-1 [cairo]=1.16.0-7
)
declare -A HOST_DEV=([nlohmann-json]=1 [tomlplusplus]=1)
# The mirror lacks pixman's Debian diff: its upstream tarball alone is unpacked.
declare -A TAR_ONLY=([pixman]=1)
declare -A NEEDS=([harfbuzz]=freetype [cairo]=pixman)
# What a finished build leaves in the prefix.
declare -A PRODUCT=(
  [sdl2]=lib/pkgconfig/sdl2.pc [freetype]=lib/pkgconfig/freetype2.pc [harfbuzz]=lib/pkgconfig/harfbuzz.pc
  [box2d]=lib/cmake/box2d/box2dConfig.cmake [sqlite]=lib/pkgconfig/sqlite3.pc [pixman]=lib/pkgconfig/pixman-1.pc
  [cairo]=lib/pkgconfig/cairo.pc [nlohmann-json]=lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake
  [tomlplusplus]=lib/pkgconfig/tomlplusplus.pc
)

# No fused multiply-adds, so float results match the native build's.
WEB_CFLAGS="-O2 -ffp-contract=off"
WEB_CXXFLAGS="$WEB_CFLAGS -fwasm-exceptions"
# The runtime check; node flags come from web-env.sh.
PROBE_EXPECTED="frames: caught 'thrown three frames down', 4 destructors ran
libc++: caught std::invalid_argument
coroutine: caught 'thrown inside a coroutine'
symmetric transfer: sum 999999"

die() { echo "build-web-deps: $*" >&2; exit 1; }
sha() { sha256sum | cut -c1-16; }

check_tools() {
  local tool missing=()
  for tool in emcc em++ emcmake emconfigure emmake embuilder em-config emar node apt-get \
    dpkg-source dpkg-query tclsh cmake ninja make patch gcc pkg-config; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ -f /usr/share/misc/config.sub ] || missing+=("/usr/share/misc/config.sub (autotools-dev)")
  [ ${#missing[@]} -eq 0 ] || die "missing ${missing[*]}; run scripts/install-deps.sh --web"
}

# --- emscripten: Debian's settings, a writable cache seeded from Debian's frozen one ---------

emscripten_config_text() {
  local root
  root=$(env -u EM_CONFIG em-config EMSCRIPTEN_ROOT)
  cat <<EOF
# Debian's emscripten settings with a writable cache of our own (made by build-web-deps.sh).
exec(open('$root/.emscripten').read())
CACHE = '$EMDIR/cache'
PORTS = '$EMDIR/ports'
FROZEN_CACHE = False
EOF
  sha <"$root/.emscripten" | sed 's/^/# system config /'
}

# Archives are hard-linked when the filesystem allows (emscripten replaces, never rewrites,
# a cached library); everything else is copied so nothing of Debian's is ever written to.
seed_cache() {
  local from=$1 to=$2
  mkdir -p "$to"
  (cd "$from" && tar -cf - --exclude='*.a' --exclude='*.o' .) | (cd "$to" && tar -xf -)
  (cd "$from" && find . -type f \( -name '*.a' -o -name '*.o' \) -print0) >"$to/.archives"
  if ! (cd "$from" && xargs -0 cp --parents -l -t "$to" <"$to/.archives") 2>/dev/null; then
    # Links made before the failure are replaced, not written through.
    (cd "$from" && xargs -0 cp --parents -p --remove-destination -t "$to" <"$to/.archives")
  fi
  rm "$to/.archives"
}

setup_emscripten() {
  local seed
  seed=$(env -u EM_CONFIG em-config CACHE)
  rm -rf "$EMDIR"
  mkdir -p "$EMDIR/probe"
  seed_cache "$seed" "$EMDIR/cache"
  emscripten_config_text >"$EM_CONFIG"
  # The wasm-exception runtime (suffix -except in this emscripten), from the sources emscripten
  # ships when the seed lacks it.
  embuilder build libc++-except libc++abi-except libunwind-except
  local lib
  for lib in libc++-except libc++abi-except libunwind-except; do
    [ -f "$EMDIR/cache/sysroot/lib/wasm32-emscripten/$lib.a" ] || die "$lib.a missing from the cache"
  done
  em++ -std=c++20 -O2 -fwasm-exceptions -mtail-call -Wno-deprecated-experimental-coroutine \
    "$PATCHES/exceptions-probe.cpp" -o "$EMDIR/probe/probe.js"
  local output
  # shellcheck disable=SC2086
  output=$(node $RINGWASH_WEB_NODE_FLAGS "$EMDIR/probe/probe.js")
  echo "$output"
  [ "$output" = "$PROBE_EXPECTED" ] || die "exception/coroutine probe printed something else"
}

# emcmake's toolchain only searches below the emscripten sysroot; the prefix's own path under it
# leads back to the prefix, so a plain CMAKE_PREFIX_PATH works for find_package and pkg-config.
link_prefix_into_sysroot() {
  local mirror=$EMDIR/cache/sysroot$PREFIX
  mkdir -p "$(dirname "$mirror")" "$PREFIX"
  [ -L "$mirror" ] || ln -sfn "$PREFIX" "$mirror"
}

# --- sources: a private apt config with the system's sources as deb-src -----------------------

# One-line sources: every "deb" line becomes "deb-src", options, URI, suite and components kept.
derive_one_line_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f"
  done
}

# deb822 sources: each stanza whose Types has "deb" again with Types: deb-src, other fields
# (URIs, Suites, Components, Signed-By, also multi-line ones) as they are.
derive_deb822_sources() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() { if (keep && body != "") printf "%s\n", body; body = ""; keep = 0 }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      tolower($1) == "types:" {
        for (i = 2; i <= NF; i++) if ($i == "deb") keep = 1
        body = body "Types: deb-src\n"; next
      }
      { body = body $0 "\n" }
      END { flush() }
    ' "$f"
  done
}

apt_update() {
  mkdir -p "$APTDIR/lists/partial" "$APTDIR/cache/archives/partial" "$APTDIR/sources.list.d" "$SRC"
  derive_one_line_sources >"$APTDIR/sources.list"
  derive_deb822_sources >"$APTDIR/sources.list.d/system.sources"
  [ -s "$APTDIR/sources.list" ] || [ -s "$APTDIR/sources.list.d/system.sources" ] ||
    die "no deb lines in /etc/apt/sources.list or /etc/apt/sources.list.d/"
  cat >"$APTDIR/apt.conf" <<EOF
Dir::Etc::SourceList "$APTDIR/sources.list";
Dir::Etc::SourceParts "$APTDIR/sources.list.d";
Dir::State::Lists "$APTDIR/lists";
Dir::Cache "$APTDIR/cache";
Dir::Cache::Archives "$APTDIR/cache/archives";
EOF
  echo "apt-get update (deb-src lines in $APTDIR)"
  APT_CONFIG=$APTDIR/apt.conf apt-get -q update >"$LOGS/apt-update.log" 2>&1 ||
    { tail -20 "$LOGS/apt-update.log" >&2; die "apt-get update failed (log: $LOGS/apt-update.log)"; }
}

dsc_of() { echo "$SRC/${PACKAGE[$1]}_${VERSION[$1]#*:}.dsc"; }
orig_of() {
  local v=${VERSION[$1]#*:} f
  for f in "$SRC/${PACKAGE[$1]}_${v%-*}".orig.tar.*; do [ -f "$f" ] && echo "$f"; done
}
# Downloaded: the upstream tarball, or the .dsc and every file it lists.
downloaded() {
  [ -z "${TAR_ONLY[$1]:-}" ] || { [ -n "$(orig_of "$1")" ]; return; }
  local dsc name
  dsc=$(dsc_of "$1")
  [ -f "$dsc" ] || return 1
  while read -r name; do
    [ -f "$SRC/$name" ] || return 1
  done < <(awk '/^Checksums-Sha256:/ { files = 1; next } /^[^ ]/ { files = 0 } files { print $3 }' "$dsc")
}

download() {
  local lib=$1 only=()
  [ -n "${TAR_ONLY[$lib]:-}" ] && only=(--tar-only)
  # As root apt would hand the download to its _apt user, who cannot write in src/.
  local sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
  (cd "$SRC" && APT_CONFIG=$APTDIR/apt.conf apt-get -q source --download-only "${sandbox[@]}" \
    "${only[@]}" "${PACKAGE[$lib]}=${VERSION[$lib]}")
}

# A fresh tree for every build, so patches always meet the pristine sources.
unpack() {
  local lib=$1 tree=$SRC/${PACKAGE[$1]}-${VERSION[$1]}
  downloaded "$lib" || download "$lib"
  rm -rf "$tree"
  if [ -n "${TAR_ONLY[$lib]:-}" ]; then
    mkdir -p "$tree" && tar -xf "$(orig_of "$lib")" -C "$tree" --strip-components=1
  else
    dpkg-source -x "$(dsc_of "$lib")" "$tree"
  fi || {
    rm -rf "$tree" "$SRC/${PACKAGE[$lib]}"_*
    die "$lib: its downloaded sources do not unpack; removed them, the next run downloads them again"
  }
  TREE=$tree
}

# --- build helpers -----------------------------------------------------------------------------

cmake_build() {
  local name=$1 source=$2
  shift 2
  rm -rf "${BUILD:?}/$name"
  emcmake cmake -S "$source" -B "$BUILD/$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS_RELEASE="$WEB_CFLAGS -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$WEB_CXXFLAGS -DNDEBUG" "$@"
  cmake --build "$BUILD/$name" --parallel "$JOBS"
  cmake --install "$BUILD/$name"
}

# Autotools trees: Debian's patches touch configure.ac and Makefile.am, which would make make
# re-run aclocal and automake (not installed, not needed: the shipped outputs are current), so
# the outputs are dated after their inputs, in generation order. The shipped config.sub
# predates emscripten; Debian's current one replaces it, as dh_update_autotools_config does.
autotools_prepare() {
  local tree=$1
  find "$tree" -name aclocal.m4 -exec touch {} +
  find "$tree" \( -name configure -o -name config.h.in \) -exec touch {} +
  find "$tree" -name Makefile.in -exec touch {} +
  find "$tree" -name config.sub -exec cp /usr/share/misc/config.sub {} \;
}

autotools_configure() {
  local name=$1 source=$2
  shift 2
  rm -rf "${BUILD:?}/$name"
  mkdir -p "$BUILD/$name"
  (cd "$BUILD/$name" && CFLAGS="$WEB_CFLAGS" CXXFLAGS="$WEB_CXXFLAGS" emconfigure "$source/configure" \
    --host=wasm32-unknown-emscripten --prefix="$PREFIX" --libdir="$PREFIX/lib" \
    --disable-shared --enable-static "$@")
}

# Static-only prefix: what a library needs privately is needed by every link, so plain
# `pkg-config --libs` (what CMake's pkg_check_modules asks) already names it.
static_pc() {
  awk '
    function field(line) { sub(/^[^:]*:[ \t]*/, "", line); gsub(/[ \t]+/, " ", line); return line }
    /^Requires:/ { requires = requires " " field($0); next }
    /^Requires\.private:/ { requires_private = requires_private " " field($0); next }
    /^Libs:/ { libs = libs " " field($0); next }
    /^Libs\.private:/ { libs_private = libs_private " " field($0); next }
    { print }
    END {
      all = requires " " requires_private; gsub(/^ +| +$/, "", all); gsub(/ +/, " ", all)
      if (all != "") print "Requires: " all
      all = libs " " libs_private; gsub(/^ +| +$/, "", all); gsub(/ +/, " ", all)
      print "Libs: " all
    }
  ' "$1" >"$1.static"
  mv "$1.static" "$1"
}

# --- the libraries -----------------------------------------------------------------------------

build_sdl2() {
  unpack sdl2
  # Emscripten video and audio backends; no threads (SDL falls back to its generic stubs).
  cmake_build sdl2 "$TREE" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_CCACHE=OFF
  static_pc "$PREFIX/lib/pkgconfig/sdl2.pc"
}

build_freetype() {
  unpack freetype
  # The game's fonts are plain TTF/OTF files: no compressed or bitmap-PNG fonts.
  cmake_build freetype "$TREE" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  static_pc "$PREFIX/lib/pkgconfig/freetype2.pc"
}

build_harfbuzz() {
  unpack harfbuzz
  # No threads: HB_NO_MT drops its locks, and CMake must not find Threads (it would link -pthread).
  local WEB_CXXFLAGS="$WEB_CXXFLAGS -DHB_NO_MT"
  cmake_build harfbuzz "$TREE" -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON -DHB_HAVE_FREETYPE=ON \
    -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_GRAPHITE2=OFF
  static_pc "$PREFIX/lib/pkgconfig/harfbuzz.pc"
}

build_box2d() {
  unpack box2d
  cmake_build box2d "$TREE" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  # Debian's libbox2d-dev also ships a box2d.pc; the same file, for our prefix.
  sed -e "s|^prefix=.*|prefix=$PREFIX|" -e 's|/lib/${DEB_HOST_MULTIARCH}|/lib|' \
    -e "s|\${VER}|${VERSION[box2d]%-*}|" "$TREE/debian/box2d.pc.in" >"$PREFIX/lib/pkgconfig/box2d.pc"
}

build_sqlite() {
  unpack sqlite
  # The amalgamation is made on the host (tclsh runs its generators), then compiled with emcc.
  rm -rf "${BUILD:?}/sqlite"
  mkdir -p "$BUILD/sqlite"
  (cd "$BUILD/sqlite" && "$TREE/configure" --disable-tcl && make sqlite3.c sqlite3.h)
  local defines=(-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION=1)
  # shellcheck disable=SC2086 # the flags are words
  emcc $WEB_CFLAGS "${defines[@]}" -c "$BUILD/sqlite/sqlite3.c" -o "$BUILD/sqlite/sqlite3.o"
  rm -f "$PREFIX/lib/libsqlite3.a"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$BUILD/sqlite/sqlite3.o"
  install -m 644 "$BUILD/sqlite/sqlite3.h" "$TREE/src/sqlite3ext.h" "$PREFIX/include/"
  local upstream=${VERSION[sqlite]%-*}
  sed -e "s|@prefix@|$PREFIX|" -e 's|@exec_prefix@|${prefix}|' -e 's|@libdir@|${prefix}/lib|' \
    -e 's|@includedir@|${prefix}/include|' -e "s|@PACKAGE_VERSION@|$upstream|" -e '/^Libs.private:/d' \
    "$TREE/sqlite3.pc.in" >"$PREFIX/lib/pkgconfig/sqlite3.pc"
}

build_pixman() {
  unpack pixman
  autotools_prepare "$TREE"
  autotools_configure pixman "$TREE" --disable-openmp --disable-loongson-mmi --disable-mmx \
    --disable-sse2 --disable-ssse3 --disable-vmx --disable-arm-simd --disable-arm-neon \
    --disable-arm-a64-neon --disable-arm-iwmmxt --disable-mips-dspr2 --disable-gcc-inline-asm \
    --disable-gtk --disable-libpng
  # The library and its pkg-config file; not the tests and demos.
  emmake make -C "$BUILD/pixman/pixman" -j"$JOBS" install
  emmake make -C "$BUILD/pixman" install-pkgconfigDATA
}

build_cairo() {
  unpack cairo
  local patch
  for patch in "$PATCHES"/cairo-*.patch; do
    patch -d "$TREE" -p1 --forward <"$patch"
  done
  autotools_prepare "$TREE"
  # Image surfaces only. No threads: CAIRO_NO_MUTEX acknowledges it. Probing the float
  # byte order needs a run; wasm is little-endian.
  local off=(xlib xlib-xrender xcb xlib-xcb xcb-shm qt quartz quartz-font quartz-image win32
    win32-font os2 beos drm gallium png gl glesv2 glesv3 cogl directfb vg egl glx wgl script ft fc
    ps pdf svg test-surfaces tee xml pthread gobject trace interpreter symbol-lookup valgrind gtk-doc)
  local WEB_CFLAGS="$WEB_CFLAGS -DCAIRO_NO_MUTEX=1"
  export ax_cv_c_float_words_bigendian=no
  autotools_configure cairo "$TREE" "${off[@]/#/--disable-}" --without-x
  emmake make -C "$BUILD/cairo/src" -j"$JOBS" install
  static_pc "$PREFIX/lib/pkgconfig/cairo.pc"
}

host_dev_version() { dpkg-query -W -f='${Version}' "${PACKAGE[$1]}" 2>/dev/null; }

copy_host_headers() {
  local lib=$1 dir=$2
  [ -n "$(host_dev_version "$lib")" ] || die "$lib: ${PACKAGE[$lib]} is not installed; run scripts/install-deps.sh"
  rm -rf "${PREFIX:?}/include/$dir"
  mkdir -p "$PREFIX/include"
  cp -R "/usr/include/$dir" "$PREFIX/include/"
}

build_nlohmann-json() {
  copy_host_headers nlohmann-json nlohmann
  # Debian's CMake package files locate the headers relative to themselves.
  mkdir -p "$PREFIX/lib/cmake/nlohmann_json" "$PREFIX/lib/pkgconfig"
  cp /usr/share/cmake/nlohmann_json/*.cmake "$PREFIX/lib/cmake/nlohmann_json/"
  sed -e "s|-I/usr/include|-I$PREFIX/include|" /usr/share/pkgconfig/nlohmann_json.pc \
    >"$PREFIX/lib/pkgconfig/nlohmann_json.pc"
}

build_tomlplusplus() {
  copy_host_headers tomlplusplus toml++
  # Debian's files describe its shared library; the web build uses toml++ header-only.
  local version dir=$PREFIX/lib/cmake/tomlplusplus
  version=$(host_dev_version tomlplusplus)
  version=${version%%[+-]*}
  mkdir -p "$dir" "$PREFIX/lib/pkgconfig"
  cat >"$PREFIX/lib/pkgconfig/tomlplusplus.pc" <<EOF
prefix=$PREFIX
includedir=\${prefix}/include

Name: tomlplusplus
Description: TOML config file parser and serializer for C++ (header-only)
Version: $version
Cflags: -I\${includedir} -DTOML_HEADER_ONLY=1
EOF
  cat >"$dir/tomlplusplusConfig.cmake" <<'EOF'
# toml++, header-only.
if(NOT TARGET tomlplusplus::tomlplusplus)
  get_filename_component(_tomlplusplus_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
  add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)
  set_target_properties(tomlplusplus::tomlplusplus PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_tomlplusplus_prefix}/include"
    INTERFACE_COMPILE_DEFINITIONS "TOML_HEADER_ONLY=1"
    INTERFACE_COMPILE_FEATURES cxx_std_17)
  unset(_tomlplusplus_prefix)
endif()
EOF
  cat >"$BUILD/tomlplusplus-version.cmake" <<EOF
include(CMakePackageConfigHelpers)
write_basic_package_version_file("$dir/tomlplusplusConfigVersion.cmake" VERSION $version
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
EOF
  cmake -P "$BUILD/tomlplusplus-version.cmake"
}

# --- stamps ------------------------------------------------------------------------------------

HELPERS=(unpack download cmake_build autotools_prepare autotools_configure static_pc copy_host_headers)
declare -A KEY=()

version_of() { if [ -n "${HOST_DEV[$1]:-}" ]; then host_dev_version "$1"; else echo "${VERSION[$1]}"; fi; }

key_of() {
  local lib=$1 need
  {
    echo "$lib $(version_of "$lib") $WEB_CFLAGS | $WEB_CXXFLAGS | ${KEY[emscripten]}"
    declare -f "build_$lib" "${HELPERS[@]}"
    for need in ${NEEDS[$lib]:-}; do echo "needs ${KEY[$need]}"; done
    cat "$PATCHES/$lib"-*.patch 2>/dev/null || true
  } | sha
}

up_to_date() { [ -f "$STAMPS/$1" ] && [ "$(cat "$STAMPS/$1")" = "${KEY[$1]}" ]; }

# Runs one step with its output in logs/<name>.log; on failure shows the end of it.
run_step() {
  local name=$1 label=$2 start=$SECONDS rc=0
  shift 2
  set +e
  (set -e; "$@") >"$LOGS/$name.log" 2>&1
  rc=$?
  set -e
  if [ $rc -ne 0 ]; then
    tail -n 20 "$LOGS/$name.log" >&2
    echo "build-web-deps: $name FAILED (exit $rc); full log: $LOGS/$name.log" >&2
    return 1
  fi
  printf '%-14s %-24s built in %dm%02ds\n' "$name" "$label" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60))
}

build_and_stamp() {
  rm -f "$STAMPS/$1"
  run_step "$1" "$(version_of "$1")" "build_$1"
  echo "${KEY[$1]}" >"$STAMPS/$1"
}

# Builds the given libraries side by side, each once the ones it needs are done: most of the
# time goes to configure checks, one compiler run after another. A failure lets the running
# builds finish, then stops.
build_all() {
  local -A running=() done_=() failed=()
  local pending=("$@") lib need ready pid
  while [ ${#pending[@]} -gt 0 ] || [ ${#running[@]} -gt 0 ]; do
    local waiting=()
    for lib in "${pending[@]}"; do
      ready=1
      for need in ${NEEDS[$lib]:-}; do
        if [[ " ${pending[*]} ${running[*]} " == *" $need "* ]] && [ -z "${done_[$need]:-}" ]; then ready=0; fi
      done
      if [ $ready -eq 1 ] && [ ${#failed[@]} -eq 0 ]; then
        build_and_stamp "$lib" &
        running[$!]=$lib
      elif [ ${#failed[@]} -eq 0 ]; then
        waiting+=("$lib")
      fi
    done
    pending=("${waiting[@]}")
    [ ${#running[@]} -gt 0 ] || break
    if wait -n -p pid "${!running[@]}"; then done_[${running[$pid]}]=1; else failed[${running[$pid]}]=1; fi
    unset "running[$pid]"
  done
  [ ${#failed[@]} -eq 0 ] || die "failed: ${!failed[*]}"
}

main() {
  check_tools
  mkdir -p "$SRC" "$BUILD" "$LOGS" "$STAMPS" "$PREFIX/include" "$PREFIX/lib/pkgconfig" "$PREFIX/lib/cmake"

  local emversion
  emversion=$(env -u EM_CONFIG emcc -dumpversion)
  KEY[emscripten]=$( { emscripten_config_text; echo "$emversion"; cat "$PATCHES/exceptions-probe.cpp"
    declare -f emscripten_config_text seed_cache setup_emscripten; } | sha)
  if up_to_date emscripten && [ "$(cat "$EM_CONFIG" 2>/dev/null)" = "$(emscripten_config_text)" ]; then
    printf '%-14s %-24s found\n' emscripten "$emversion"
  else
    rm -f "$STAMPS/emscripten"
    run_step emscripten "$emversion" setup_emscripten || exit 1
    echo "${KEY[emscripten]}" >"$STAMPS/emscripten"
  fi
  link_prefix_into_sysroot

  local lib todo=() fetch=0
  for lib in "${LIBS[@]}"; do
    KEY[$lib]=$(key_of "$lib")
    if up_to_date "$lib" && [ -e "$PREFIX/${PRODUCT[$lib]}" ]; then
      printf '%-14s %-24s found\n' "$lib" "$(version_of "$lib")"
    else
      todo+=("$lib")
      [ -n "${HOST_DEV[$lib]:-}" ] || downloaded "$lib" || fetch=1
    fi
  done
  [ $fetch -eq 0 ] || apt_update

  [ ${#todo[@]} -eq 0 ] || build_all "${todo[@]}"
}

main "$@"
