# Every third-party dependency, all from Debian packages (scripts/install-deps.sh); the web build
# finds the same libraries built for wasm from Debian's sources (scripts/build-web-deps.sh).
find_package(PkgConfig REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(TOMLPP REQUIRED IMPORTED_TARGET tomlplusplus)
find_package(box2d REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)

# GL: libepoxy on the desktop; the browser's WebGL2 through emscripten's GLES3 headers on the web.
add_library(rw_gl INTERFACE)
if(RINGWASH_WEB)
  target_compile_definitions(rw_gl INTERFACE RINGWASH_GLES3_HEADERS=1)
  return()
endif()

find_package(Threads REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
target_link_libraries(rw_gl INTERFACE PkgConfig::EPOXY)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)  # the game's ranking client
# The server's HTTP layer: Boost.Beast and Asio (header-only in 1.74), TLS through OpenSSL.
find_package(Boost 1.74 REQUIRED)
find_package(OpenSSL REQUIRED)

if(RINGWASH_TESTS)
  find_package(GTest REQUIRED)
endif()
if(RINGWASH_BENCH)
  find_package(benchmark REQUIRED)
endif()
