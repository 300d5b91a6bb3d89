# One place for warnings, sanitizers and the shapes of libraries, tests, benchmarks and fuzz targets.

set(ZANDOR_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor
    $<$<COMPILE_LANGUAGE:CXX>:-Wsuggest-override>)
if(ZANDOR_WERROR)
  list(APPEND ZANDOR_WARNINGS -Werror)
endif()

if(ZANDOR_FUZZ)
  set(ZANDOR_SANITIZER_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
elseif(ZANDOR_SANITIZE)
  set(ZANDOR_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # Line tables are all the sanitizers' stack traces need (file:line): less to compile and link than full -g.
  set(CMAKE_C_FLAGS_DEBUG -g1)
  set(CMAKE_CXX_FLAGS_DEBUG -g1)
endif()
if(ZANDOR_SANITIZER_FLAGS)
  add_compile_options(${ZANDOR_SANITIZER_FLAGS})
  if(ZANDOR_FUZZ)
    add_link_options(-fsanitize=address,undefined)
  else()
    add_link_options(${ZANDOR_SANITIZER_FLAGS})
  endif()
endif()

find_package(GTest CONFIG)
if(NOT GTest_FOUND)
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# zandor_apply_warnings(target)
function(zandor_apply_warnings target)
  target_compile_options(${target} PRIVATE ${ZANDOR_WARNINGS})
endfunction()

# zandor_folder_sources(out folder ...): the .cpp files of the calling folder's topic folders.
function(zandor_folder_sources out)
  set(sources)
  foreach(folder ${ARGN})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# zandor_hot_loops(source ...): sources of the calling folder whose loops run for every pixel drawn or byte packed.
# The sanitizer build compiles them at -O1, still instrumented: unoptimised they cost most of the time of the tests
# that draw or pack, and of making the sample world.
function(zandor_hot_loops)
  if(ZANDOR_SANITIZE)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -O1)
  endif()
endfunction()

# zandor_library(name [SHARED] SOURCES ... DEPS ...): the library of one subsystem folder.
function(zandor_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  zandor_apply_warnings(${name})
endfunction()

# Which test programs a build makes and runs: all of them (the default); "debug", those that need no optimisation
# (scripts/test's sanitizer build); "release", only those that do (scripts/test's release build): the ones a folder
# names under RELEASE in zandor_tests, which start programs out of process, compare golden images or play whole
# games. The fuzz build runs no tests. The programs of the other set are still targets, built only when asked for.
set(ZANDOR_TESTS all CACHE STRING "The test programs to build and run: all, debug or release")
set_property(CACHE ZANDOR_TESTS PROPERTY STRINGS all debug release)
if(NOT ZANDOR_TESTS MATCHES "^(all|debug|release)$")
  message(FATAL_ERROR "ZANDOR_TESTS is all, debug or release, not ${ZANDOR_TESTS}")
endif()
if(ZANDOR_FUZZ)
  set(ZANDOR_TEST_EXCLUDE EXCLUDE_FROM_ALL)
endif()

set(ZANDOR_TEST_DEFINITIONS ZANDOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZANDOR_BINARY_DIR="${PROJECT_BINARY_DIR}")

# The main of every test program (testing/), compiled once for the whole tree: it makes the platform's backends
# headless.
add_library(zandor_test_main OBJECT EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/test_main.cpp)
target_link_libraries(zandor_test_main PUBLIC GTest::gtest GTest::gmock)
zandor_apply_warnings(zandor_test_main)

# The precompiled header of the test programs: GoogleTest, GoogleMock and the standard headers most tests take,
# parsed once per tree instead of once per program. A header is precompiled for one set of compile flags and
# macros: its carrier is a program of the shared main alone with the tests' flags, whose header the test programs
# reuse (zandor_tests). Programs of Qt windows are compiled as position-independent code, with macros that Qt's
# headers test: a folder of them has a carrier of its own, over the folder's DEPS, with Qt's headers added.
# The sanitizer tree, which builds every test program, takes it; an optimised tree builds few of them, and there
# GCC 12 reports false array bounds in the tests' inlined string copies when the header is precompiled.
set(ZANDOR_TEST_PCH OFF)
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(ZANDOR_TEST_PCH ON)
endif()
set(ZANDOR_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <cstring> <filesystem> <fstream>
    <functional> <memory> <string> <vector>)
# zandor_test_header_carrier(name [DEPS ...] [HEADERS ...]): the carrier of a precompiled header for test
# programs that link DEPS.
function(zandor_test_header_carrier name)
  cmake_parse_arguments(ARG "" "" "DEPS;HEADERS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE ${ZANDOR_TEST_DEFINITIONS})
  if(ZANDOR_TEST_PCH)
    target_precompile_headers(${name} PRIVATE ${ZANDOR_TEST_HEADERS} ${ARG_HEADERS})
  endif()
  zandor_apply_warnings(${name})
endfunction()
zandor_test_header_carrier(zandor_test_headers)

# The loopback TCP client of the tests, benchmarks and fuzz targets that speak to a server (testing/).
add_library(zandor_loopback_client STATIC EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/loopback_client.cpp)
target_include_directories(zandor_loopback_client PUBLIC ${PROJECT_SOURCE_DIR})
zandor_apply_warnings(zandor_loopback_client)

# The lobby client of the tests, benchmarks and fuzz targets: the game's own lobby library on loopback (testing/).
add_library(zandor_lobby_test_client STATIC EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/lobby_test_client.cpp)
target_link_libraries(zandor_lobby_test_client PUBLIC net zandor_loopback_client)
zandor_apply_warnings(zandor_lobby_test_client)

# The shell commands of the tests: their output or exit code, and the programs on the search path (testing/).
add_library(zandor_run_command STATIC EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/run_command.cpp)
target_include_directories(zandor_run_command PUBLIC ${PROJECT_SOURCE_DIR})
zandor_apply_warnings(zandor_run_command)

# The golden-image comparison of the tests (testing/golden_image.h), by ImageMagick.
add_library(zandor_golden_image STATIC EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/golden_image.cpp)
target_link_libraries(zandor_golden_image PUBLIC zandor_run_command GTest::gtest)
zandor_apply_warnings(zandor_golden_image)

# The tests' Big5 texts (testing/big5_text.h): every literal Big5("...") of the tests' sources, encoded once at
# build time.
file(GLOB zandor_test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/*/tests/*.cpp
     ${PROJECT_SOURCE_DIR}/*/*/tests/*.cpp)
list(FILTER zandor_test_sources EXCLUDE REGEX "^(${PROJECT_SOURCE_DIR}/build|${PROJECT_BINARY_DIR})/")
set(big5_table ${PROJECT_BINARY_DIR}/testing/big5_texts.inc)
add_custom_command(OUTPUT ${big5_table}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/testing/big5_texts.py ${big5_table} ${zandor_test_sources}
  DEPENDS ${PROJECT_SOURCE_DIR}/testing/big5_texts.py ${zandor_test_sources}
  COMMENT "Encoding the tests' Big5 texts"
  VERBATIM)
add_library(zandor_big5_text STATIC EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/big5_text.cpp ${big5_table})
target_include_directories(zandor_big5_text PUBLIC ${PROJECT_SOURCE_DIR} PRIVATE ${PROJECT_BINARY_DIR}/testing)
target_link_libraries(zandor_big5_text PRIVATE GTest::gtest)
zandor_apply_warnings(zandor_big5_text)

# What the test programs of Qt windows add to their DEPS: the leak reports to leave out.
add_library(zandor_qt_test_support OBJECT EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/qt_lsan_suppressions.cpp)
zandor_apply_warnings(zandor_qt_test_support)

# zandor_tests(prefix [ONE_PROCESS] DEPS ... [RELEASE stem ...] [PER_CASE stem ...]): one test program per
# tests/*_test.cpp of the calling folder; test names get the prefix "<prefix>.". The stems under RELEASE (e.g.
# zandor_program_test) need optimisation: see ZANDOR_TESTS. The folder's tests/*_fixture.cpp helpers are
# compiled once, into the static library <prefix>_test_fixtures, of which each program of the folder links what
# it uses, with the shared main. Each test case is a test of its own, in a process of its own; with ONE_PROCESS
# each program is one test "<prefix>.<stem>" that runs all its cases in one process (for programs whose start
# costs more than their cases; the cases must not depend on their order: the folder's fixtures reset what they
# change; ctest's --output-on-failure shows each case's result), except the stems under PER_CASE, whose cases
# keep a process each (the caller says why), and the stems under SERIAL_CASES, whose cases keep a process and a
# time limit each but run one at a time, as they would in one process. Each program reuses the tree's precompiled test header (the
# folder's own, with Qt's headers, when a DEPS entry is a Qt library).
function(zandor_tests prefix)
  cmake_parse_arguments(ARG "ONE_PROCESS" "" "DEPS;RELEASE;PER_CASE;SERIAL_CASES" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  file(GLOB helper_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_fixture.cpp)
  foreach(list RELEASE PER_CASE SERIAL_CASES)
    foreach(stem ${ARG_${list}})
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/${stem}.cpp)
        message(FATAL_ERROR "zandor_tests(${prefix}): no tests/${stem}.cpp for ${list}")
      endif()
    endforeach()
  endforeach()
  set(carrier zandor_test_headers)
  if(ARG_DEPS MATCHES "(^|;)Qt6::")
    set(carrier ${prefix}_test_headers)
    zandor_test_header_carrier(${carrier} DEPS ${ARG_DEPS} HEADERS <QApplication> <QTest> <QWidget>)
  endif()
  set(fixtures)
  if(helper_sources)
    set(fixtures ${prefix}_test_fixtures)
    add_library(${fixtures} STATIC EXCLUDE_FROM_ALL ${helper_sources})
    target_link_libraries(${fixtures} PUBLIC ${ARG_DEPS} GTest::gtest GTest::gmock)
    target_compile_definitions(${fixtures} PRIVATE ${ZANDOR_TEST_DEFINITIONS})
    zandor_apply_warnings(${fixtures})
  endif()
  foreach(source ${test_sources})
    get_filename_component(stem ${source} NAME_WE)
    set(target ${prefix}_${stem})
    set(wanted ON)
    if(ZANDOR_FUZZ)
      set(wanted OFF)
    elseif(ZANDOR_TESTS STREQUAL "debug" AND stem IN_LIST ARG_RELEASE)
      set(wanted OFF)
    elseif(ZANDOR_TESTS STREQUAL "release" AND NOT stem IN_LIST ARG_RELEASE)
      set(wanted OFF)
    endif()
    set(exclude)
    if(NOT wanted)
      set(exclude EXCLUDE_FROM_ALL)
    endif()
    add_executable(${target} ${exclude} ${source})
    target_link_libraries(${target} PRIVATE ${fixtures} zandor_test_main ${ARG_DEPS} GTest::gtest GTest::gmock)
    target_compile_definitions(${target} PRIVATE ${ZANDOR_TEST_DEFINITIONS})
    if(ZANDOR_TEST_PCH)
      target_precompile_headers(${target} REUSE_FROM ${carrier})
    endif()
    zandor_apply_warnings(${target})
    set(one_at_a_time)
    if(stem IN_LIST ARG_SERIAL_CASES)
      set(one_at_a_time RESOURCE_LOCK ${target})
    endif()
    if(wanted AND ARG_ONE_PROCESS AND NOT stem IN_LIST ARG_PER_CASE AND NOT stem IN_LIST ARG_SERIAL_CASES)
      add_test(NAME ${prefix}.${stem} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${prefix}.${stem} PROPERTIES TIMEOUT 300)
    elseif(wanted)
      gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_PREFIX "${prefix}."
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES TIMEOUT 300 ${one_at_a_time})
    endif()
  endforeach()
endfunction()

# zandor_benchmark(name SOURCES ... DEPS ...)
function(zandor_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  zandor_apply_warnings(bench_${name})
endfunction()

# zandor_fuzzer(name SOURCES ... DEPS ...): a libFuzzer target with its seed corpus in fuzz/corpus/<name>.
function(zandor_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  zandor_apply_warnings(fuzz_${name})
endfunction()
