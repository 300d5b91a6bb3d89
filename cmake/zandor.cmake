# One place for warnings, sanitizers and the shapes of libraries, tests, benchmarks and fuzz targets.

set(ZANDOR_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor
    $<$<COMPILE_LANGUAGE:CXX>:-Wsuggest-override>)
if(ZANDOR_WERROR)
  list(APPEND ZANDOR_WARNINGS -Werror)
endif()

# A fuzz build instruments every library for libFuzzer's coverage; a sanitizer build may be one too (CI's: one
# clang tree for the sanitizer tests and the fuzz targets). There the coverage is the edge counters alone: the
# comparison hooks libFuzzer's own tree adds call out at every comparison, which made the tests run at half speed
# and the tree compile a quarter slower, for the few seconds CI fuzzes each target. Test code is not fuzzed and
# carries no coverage (zandor_test_code).
set(ZANDOR_TEST_COVERAGE_OFF)
if(ZANDOR_FUZZ OR ZANDOR_SANITIZE)
  set(ZANDOR_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(${ZANDOR_SANITIZER_FLAGS})
  if(ZANDOR_FUZZ AND ZANDOR_SANITIZE)
    list(APPEND ZANDOR_SANITIZER_FLAGS -fsanitize-coverage=inline-8bit-counters,pc-table)
    set(ZANDOR_TEST_COVERAGE_OFF -fno-sanitize-coverage=inline-8bit-counters,pc-table)
  elseif(ZANDOR_FUZZ)
    list(APPEND ZANDOR_SANITIZER_FLAGS -fsanitize=fuzzer-no-link)
  endif()
  add_compile_options(${ZANDOR_SANITIZER_FLAGS})
endif()
if(ZANDOR_SANITIZE)
  # Line tables are all the sanitizers' stack traces need (file:line): less to compile and link than full -g. The
  # code under test is compiled at -O1, still instrumented: unoptimised, its loops over every pixel drawn or byte
  # packed cost most of the tests' time, and -O1 compiles no slower (the test code itself stays at -O0).
  set(CMAKE_C_FLAGS_DEBUG "-g1 -O1")
  set(CMAKE_CXX_FLAGS_DEBUG "-g1 -O1")
endif()

# The LLVM linker where it is installed (scripts/setup installs it): half the default linker's time, which the
# sanitizer build's test programs pay once each.
find_program(ZANDOR_LLD ld.lld)
if(ZANDOR_LLD)
  add_link_options(-fuse-ld=lld)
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

# Unity builds, for builds from scratch: a library's sources are compiled in batches of files, each batch one
# translation unit, so that the headers they share are read once per batch. cmake/unity_batches.py chooses the
# batches (files that declare no name of internal linkage alike and carry the same using lines). Off by default, so
# that a change recompiles its file alone, not the file's batch; scripts/build (and so scripts/play and CI's
# release build), scripts/test and scripts/fuzz turn it on (and choose the batches anew, as each of their runs runs
# cmake): CI compiles the batches the README's commands compile, whose files may lean on another's includes.
option(ZANDOR_UNITY "Compile each library's sources in unity batches" OFF)
set(ZANDOR_UNITY_BATCH_SIZE 10)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
if(ZANDOR_UNITY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/unity_batches.py)
endif()

# zandor_unity(target): the target's C++ sources in unity batches, when ZANDOR_UNITY is on.
function(zandor_unity target)
  if(NOT ZANDOR_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(paths)
  foreach(source ${sources})
    get_filename_component(path ${source} ABSOLUTE)
    if(path MATCHES "\\.cpp$")
      list(APPEND paths ${path})
    endif()
  endforeach()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/unity_batches.py
                          ${ZANDOR_UNITY_BATCH_SIZE} ${paths}
                  OUTPUT_VARIABLE batches RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cmake/unity_batches.py failed for ${target}")
  endif()
  string(REPLACE "\n" ";" batches "${batches}")
  set(number 0)
  foreach(batch ${batches})
    string(REPLACE "," ";" files "${batch}")
    set_source_files_properties(${files} PROPERTIES UNITY_GROUP ${target}_${number})
    math(EXPR number "${number} + 1")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # g++ takes a batch's files for headers and warns of their classes whose fields are of a file's own types, as it
  # does not for the file compiled alone.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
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
  zandor_unity(${name})
  set_property(GLOBAL APPEND PROPERTY ZANDOR_LIBRARIES ${name})
endfunction()

# zandor_write_library_sources(file): every library's C++ sources, as the entries of a compile_commands.json
# whose object paths name the library, for the layering check (the build's own compile_commands.json lists a
# unity build's batches in place of their sources).
function(zandor_write_library_sources file)
  get_property(libraries GLOBAL PROPERTY ZANDOR_LIBRARIES)
  set(entries)
  foreach(library ${libraries})
    get_target_property(sources ${library} SOURCES)
    get_target_property(folder ${library} SOURCE_DIR)
    foreach(source ${sources})
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
      if(path MATCHES "\\.cpp$")
        list(APPEND entries "  {\"file\": \"${path}\", \"arguments\": [\"-o\", \"CMakeFiles/${library}.dir/\"]}")
      endif()
    endforeach()
  endforeach()
  list(JOIN entries ",\n" entries)
  file(WRITE ${file}.new "[\n${entries}\n]\n")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()

# Which test programs a build makes and runs: all of them (the default); "debug", those that need no optimisation
# (scripts/test's sanitizer build); "release", only those that do (scripts/test's release build): the ones a folder
# names under RELEASE in zandor_tests, which start programs out of process, compare golden images or play whole
# games. The programs of the other set are still targets, built only when asked for; scripts/fuzz's own tree builds
# only the fuzz targets.
set(ZANDOR_TESTS all CACHE STRING "The test programs to build and run: all, debug or release")
set_property(CACHE ZANDOR_TESTS PROPERTY STRINGS all debug release)
if(NOT ZANDOR_TESTS MATCHES "^(all|debug|release)$")
  message(FATAL_ERROR "ZANDOR_TESTS is all, debug or release, not ${ZANDOR_TESTS}")
endif()

# zandor_runs_tests(out set): ON when this build runs the tests of the set ("debug" or "release"), for a test
# added by hand (a check of the sources, the built files or a program under X): it too runs in one build alone.
function(zandor_runs_tests out set)
  if(ZANDOR_TESTS STREQUAL "all" OR ZANDOR_TESTS STREQUAL set)
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

set(ZANDOR_TEST_DEFINITIONS ZANDOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZANDOR_BINARY_DIR="${PROJECT_BINARY_DIR}")

# zandor_test_code(target): the warnings, optimisation and coverage of test code (the shared main, the precompiled
# header's carriers, the folders' fixtures and test programs). It is compiled unoptimised in every tree: a tree
# optimises the code the tests run, not the tests, whose compilation would cost most of its build.
function(zandor_test_code target)
  zandor_apply_warnings(${target})
  target_compile_options(${target} PRIVATE -O0 ${ZANDOR_TEST_COVERAGE_OFF})
endfunction()

# The main of every test program (testing/), compiled once for the whole tree: it makes the platform's backends
# headless.
add_library(zandor_test_main OBJECT EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/test_main.cpp)
target_link_libraries(zandor_test_main PUBLIC GTest::gtest GTest::gmock)
zandor_test_code(zandor_test_main)

# The precompiled header of the test programs: GoogleTest, GoogleMock and the standard headers most tests take,
# parsed once per tree instead of once per program. A header is precompiled for one set of compile flags and
# macros: its carrier is a program of the shared main alone with the tests' flags, whose header the test programs
# reuse (zandor_tests). Programs of Qt windows are compiled as position-independent code, with macros that Qt's
# headers test: a folder of them has a carrier of its own, over the folder's DEPS, with Qt's headers added.
set(ZANDOR_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <cstring> <filesystem> <fstream>
    <functional> <memory> <string> <vector>)
# zandor_test_header_carrier(name [DEPS ...] [HEADERS ...]): the carrier of a precompiled header for test
# programs that link DEPS.
function(zandor_test_header_carrier name)
  cmake_parse_arguments(ARG "" "" "DEPS;HEADERS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE ${ZANDOR_TEST_DEFINITIONS})
  target_precompile_headers(${name} PRIVATE ${ZANDOR_TEST_HEADERS} ${ARG_HEADERS})
  zandor_test_code(${name})
endfunction()
zandor_test_header_carrier(zandor_test_headers)

# The loopback TCP client of the tests, benchmarks and fuzz targets that speak to a server, and the ports held
# for the servers they start (testing/).
add_library(zandor_loopback_client STATIC EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/loopback_client.cpp
  ${PROJECT_SOURCE_DIR}/testing/held_port.cpp)
target_include_directories(zandor_loopback_client PUBLIC ${PROJECT_SOURCE_DIR})
zandor_apply_warnings(zandor_loopback_client)

# The lobby client of the tests, benchmarks and fuzz targets: the game's own lobby library on loopback (testing/).
add_library(zandor_lobby_test_client STATIC EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/lobby_test_client.cpp)
target_link_libraries(zandor_lobby_test_client PUBLIC net zandor_loopback_client)
zandor_apply_warnings(zandor_lobby_test_client)

# A game server program that ends at a chosen step, started by the lobby in its tests (testing/).
add_executable(stepped_game_server EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/stepped_game_server.cpp)
target_link_libraries(stepped_game_server PRIVATE net)
zandor_apply_warnings(stepped_game_server)

# The shell commands of the tests: their output or exit code, and the programs on the search path (testing/).
add_library(zandor_run_command STATIC EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/run_command.cpp)
target_include_directories(zandor_run_command PUBLIC ${PROJECT_SOURCE_DIR})
zandor_apply_warnings(zandor_run_command)

# The programs a test runs out of process, watched together so that a run that cannot succeed ends at once
# (testing/).
add_library(zandor_program_watch STATIC EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/testing/program_watch.cpp)
target_include_directories(zandor_program_watch PUBLIC ${PROJECT_SOURCE_DIR})
zandor_apply_warnings(zandor_program_watch)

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

# What a test that runs programs out of process may take: every wait of its own ends at the deadline of
# testing/test_deadline.h (ZANDOR_TEST_DEADLINE seconds, 300 by default), and ctest's limit for such a test
# is four of them, by the deadline the environment gives when cmake runs.
set(ZANDOR_TEST_DEADLINE 300)
if("$ENV{ZANDOR_TEST_DEADLINE}" MATCHES "^[1-9][0-9]*$")
  set(ZANDOR_TEST_DEADLINE $ENV{ZANDOR_TEST_DEADLINE})
endif()
math(EXPR ZANDOR_PROGRAM_TEST_TIMEOUT "4 * ${ZANDOR_TEST_DEADLINE}")

# What one test takes of the machine. A test computes for most of its life (the sanitizer build's, the release
# build's in process, a program on the virtual clock) or waits for the programs it runs out of process on the real
# clock (a game program there takes about a twentieth of a processor, the servers beside it less). ctest's -j counts
# thirds of a processor: a computing test takes three for each process it runs, a waiting test one for each game
# program. scripts/test gives ctest two pools as well (its resource file, against each test's RESOURCE_GROUPS):
# one place per processor for the computing processes and three for the waiting programs, so that the waiting
# tests run beside the computing ones instead of taking the thirds that those need.
# zandor_test_share(out kind count): the properties of a test that runs count processes of a kind, "computing" or
# "waiting".
function(zandor_test_share out kind count)
  if(kind STREQUAL "computing")
    math(EXPR thirds "3 * ${count}")
    set(${out} PROCESSORS ${thirds} RESOURCE_GROUPS "${count},processors:1" PARENT_SCOPE)
  elseif(kind STREQUAL "waiting")
    set(${out} PROCESSORS ${count} RESOURCE_GROUPS "${count},waiting:1" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "zandor_test_share: a test is computing or waiting, not ${kind}")
  endif()
endfunction()

# zandor_test_takes(kind count test ...): the share of tests added by hand (zandor_test_share).
function(zandor_test_takes kind count)
  zandor_test_share(share ${kind} ${count})
  set_tests_properties(${ARGN} PROPERTIES ${share})
endfunction()

# zandor_tests(prefix [ONE_PROCESS] DEPS ... [RELEASE stem ...] [PER_CASE stem ...] [LONG_CASES stem ...]): one test
# program per tests/*_test.cpp of the calling folder; test names get the prefix "<prefix>.". The stems under RELEASE
# (e.g. zandor_program_test) need optimisation: see ZANDOR_TESTS. The folder's tests/*_fixture.cpp helpers are
# compiled once, into the static library <prefix>_test_fixtures, of which each program of the folder links what it
# uses, with the shared main. Each test case is a test of its own, in a process of its own; with ONE_PROCESS each
# program is one test "<prefix>.<stem>" that runs all its cases in one process (for programs whose start costs more
# than their cases; the cases must not depend on their order: the folder's fixtures reset what they change; ctest's
# --output-on-failure shows each case's result), except the stems under PER_CASE, whose cases keep a process each
# (the caller says why), and the stems under LONG_CASES, whose cases keep a process and a time limit each and are
# started before any other test: most of their time is spent waiting for the programs they run, beside the other
# tests. Every other test computes (zandor_test_share). [PROGRAMS stem:count ...]: the stems whose tests wait for
# the programs they run out of process, up to count game programs at once (1 for servers alone): each of their tests
# declares them (zandor_test_share) and is given the longer time limit. Each program reuses the tree's precompiled
# test header (the folder's own, with Qt's headers, when a DEPS entry is a Qt library).
function(zandor_tests prefix)
  cmake_parse_arguments(ARG "ONE_PROCESS" "" "DEPS;RELEASE;PER_CASE;LONG_CASES;PROGRAMS" ${ARGN})
  set(program_stems)
  foreach(entry ${ARG_PROGRAMS})
    if(NOT entry MATCHES "^([a-z0-9_]+):([1-9])$")
      message(FATAL_ERROR "zandor_tests(${prefix}): PROGRAMS takes stem:count, not ${entry}")
    endif()
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/${CMAKE_MATCH_1}.cpp)
      message(FATAL_ERROR "zandor_tests(${prefix}): no tests/${CMAKE_MATCH_1}.cpp for PROGRAMS")
    endif()
    list(APPEND program_stems ${CMAKE_MATCH_1})
    set(processors_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  endforeach()
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  file(GLOB helper_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_fixture.cpp)
  foreach(list RELEASE PER_CASE LONG_CASES)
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
    zandor_test_code(${fixtures})
  endif()
  foreach(source ${test_sources})
    get_filename_component(stem ${source} NAME_WE)
    set(target ${prefix}_${stem})
    set(wanted ON)
    if(ZANDOR_TESTS STREQUAL "debug" AND stem IN_LIST ARG_RELEASE)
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
    target_precompile_headers(${target} REUSE_FROM ${carrier})
    zandor_test_code(${target})
    zandor_test_share(share computing 1)
    set(limits TIMEOUT 300 ${share})
    if(stem IN_LIST program_stems)
      zandor_test_share(share waiting ${processors_${stem}})
      set(limits TIMEOUT ${ZANDOR_PROGRAM_TEST_TIMEOUT} ${share})
    endif()
    if(wanted AND ARG_ONE_PROCESS AND NOT stem IN_LIST ARG_PER_CASE AND NOT stem IN_LIST ARG_LONG_CASES)
      add_test(NAME ${prefix}.${stem} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${prefix}.${stem} PROPERTIES ${limits})
    elseif(wanted)
      # The cases of a PER_CASE or LONG_CASES program are long ones: ctest starts them before the others, and
      # the LONG_CASES before any single test.
      set(cost 0)
      if(stem IN_LIST ARG_LONG_CASES)
        set(cost 100)
      elseif(stem IN_LIST ARG_PER_CASE)
        set(cost 1)
      endif()
      gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_PREFIX "${prefix}."
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES ${limits} COST ${cost})
    endif()
  endforeach()
endfunction()

# zandor_start_first(test ...): the tests of this build, longest first, that ctest starts before the others (by
# their COST), so that the rest run beside them instead of after them. Names of the other build are passed over.
function(zandor_start_first)
  list(LENGTH ARGN cost)
  foreach(test ${ARGN})
    if(TEST ${test})
      set_tests_properties(${test} PROPERTIES COST ${cost})
    endif()
    math(EXPR cost "${cost} - 1")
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
