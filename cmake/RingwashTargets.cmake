# Helpers that give every target of ours the same flags and layout.

function(rw_set_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # No fused multiply-adds: GCC and clang (the web build) default differently, and a fused
  # operation rounds once where the other build rounds twice.
  target_compile_options(${target} PRIVATE -ffp-contract=off)
  if(RINGWASH_WEB)
    # The browser floor: wasm exceptions (zero-cost catch) and tail calls (the timed sequences'
    # symmetric transfer); every object and the link must agree.
    target_compile_options(${target} PRIVATE ${RINGWASH_WEB_CODEGEN})
    target_link_options(${target} PRIVATE ${RINGWASH_WEB_CODEGEN})
    # Its libc++ has coroutines only as std::experimental, which clang 14 flags as going away.
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
  endif()
  if(RINGWASH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(RINGWASH_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp)
      target_link_options(${target} PRIVATE -rdynamic)
    endif()
  endif()
endfunction()

# The sources of DIR for this build: code under a desktop/ folder is only for the desktop program,
# code under web/ only for the browser.
function(rw_platform_sources out dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(RINGWASH_WEB)
    list(FILTER sources EXCLUDE REGEX "/desktop/")
  else()
    list(FILTER sources EXCLUDE REGEX "/web/")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# rw_library(NAME DIR DEPS...): one static library per source folder; every .cpp under DIR
# is part of it, so adding a file needs no CMake edit.
function(rw_library name dir)
  rw_platform_sources(sources ${dir})
  if(NOT sources)
    # A layer with no code yet still links through to what it depends on.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  rw_set_flags(${name})
endfunction()

# rw_test(NAME DIR DEPS...): one GoogleTest executable per test folder, registered with CTest.
function(rw_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  rw_set_flags(${name})
  # Scenario tests run the game binary of this same build.
  target_compile_definitions(${name} PRIVATE RINGWASH_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  include(GoogleTest)
  # The environment (offscreen video, dummy audio) comes from the CTest presets, the folder and the
  # rest from tests/CMakeLists.txt.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${RW_TEST_WORKING_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "${RW_TEST_ENVIRONMENT}")
endfunction()
