# Small helpers so each folder declares its libraries, tests and deliverables in a few lines.
#
#   tvx_library(<target> [STATIC|SHARED|MODULE] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#       A library. SHARED and MODULE libraries are deliverables named <target>.so in bin/.
#   tvx_program(<target> SOURCES ... [DEPS ...])
#       A program in bin/.
#   tvx_tests(<target> SOURCES ... [DEPS ...] [ENV NAME=VALUE ...])
#       A GoogleTest executable whose cases ctest runs one by one.
#   tvx_benchmark(<target> SOURCES ... [DEPS ...])   (only with TORMAVEX_BENCH)
#   tvx_fuzzer(<target> SOURCES ... [DEPS ...] [SEEDS ...] [SEED_DEPS ...] [DICT <file>])
#       A libFuzzer entry point. With TORMAVEX_FUZZ (clang) it is a fuzzer in fuzz/, and
#       <target>_seeds writes its seed corpus (made by SEEDS, which define fuzz::Seeds()); in
#       every other build with tests, ctest replays the seeds and every input saved in
#       regressions/<target>/ through the same entry point (<target>_replay).
#
# Every target sees the top of the source tree as its include root, so a header is included
# by its path: #include "platform/registry/registry.h".

function(tvx_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  endif()
endfunction()

# gcc's undefined-behaviour group leaves out float-to-integer overflows: asked for explicitly.
# Undefined behaviour ends the program, so that a test run cannot pass over it.
function(tvx_sanitize target)
  if(TORMAVEX_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow
                           -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow
                        -fno-sanitize-recover=all)
  endif()
endfunction()

function(tvx_library target)
  cmake_parse_arguments(A "STATIC;SHARED;MODULE" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(kind STATIC)
  if(A_SHARED)
    set(kind SHARED)
  elseif(A_MODULE)
    set(kind MODULE)
  endif()
  if(A_SOURCES)
    add_library(${target} ${kind} ${A_SOURCES})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
    tvx_warnings(${target})
    tvx_sanitize(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
  if(kind STREQUAL "SHARED" OR kind STREQUAL "MODULE")
    set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".so")
  endif()
endfunction()

function(tvx_program target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${A_DEPS})
  # Shared libraries of the suite sit beside the programs.
  set_target_properties(${target} PROPERTIES BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
  tvx_warnings(${target})
  tvx_sanitize(${target})
endfunction()

function(tvx_tests target)
  if(NOT TORMAVEX_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;ENV" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    BUILD_RPATH "${TORMAVEX_BIN_DIR}")
  tvx_warnings(${target})
  tvx_sanitize(${target})
  # Tests run through env(1) with the suite's test environment: a display-less Qt, a pinned
  # time zone and the output folder. (An ENVIRONMENT list does not survive test discovery.)
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;QT_QPA_PLATFORM=offscreen;TZ=Asia/Tokyo;TORMAVEX_BIN_DIR=${TORMAVEX_BIN_DIR};${A_ENV}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

function(tvx_benchmark target)
  if(NOT TORMAVEX_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${A_DEPS} benchmark::benchmark)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
    BUILD_RPATH "${TORMAVEX_BIN_DIR}")
endfunction()

function(tvx_fuzzer target)
  cmake_parse_arguments(A "" "DICT" "SOURCES;DEPS;SEEDS;SEED_DEPS" ${ARGN})
  set(common "${PROJECT_SOURCE_DIR}/fuzz/common")
  set(regressions "${CMAKE_CURRENT_SOURCE_DIR}/regressions/${target}")
  set(dict "")
  if(A_DICT)
    set(dict "${CMAKE_CURRENT_SOURCE_DIR}/${A_DICT}")
  endif()
  if(TORMAVEX_FUZZ)
    # The whole tree is compiled with the fuzzer's coverage and the sanitizers (top-level
    # CMakeLists.txt); the fuzzer links libFuzzer's driver.
    add_executable(${target} ${A_SOURCES})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PRIVATE ${A_DEPS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz"
                                               BUILD_RPATH "${TORMAVEX_BIN_DIR}")
    set(seeds "")
    if(A_SEEDS)
      set(seeds "${target}_seeds")
      add_executable(${seeds} ${A_SEEDS} "${common}/WriteSeedsMain.cpp")
      target_include_directories(${seeds} PRIVATE "${PROJECT_SOURCE_DIR}")
      target_link_libraries(${seeds} PRIVATE ${A_DEPS} ${A_SEED_DEPS})
      set_target_properties(${seeds} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz"
                                                BUILD_RPATH "${TORMAVEX_BIN_DIR}")
    endif()
    set_property(GLOBAL APPEND PROPERTY TVX_FUZZ_TARGETS "${target}|${seeds}|${dict}|${regressions}")
  elseif(TORMAVEX_TESTS)
    add_executable(${target}_replay ${A_SOURCES} ${A_SEEDS} "${common}/ReplayMain.cpp")
    target_include_directories(${target}_replay PRIVATE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target}_replay PRIVATE ${A_DEPS} ${A_SEED_DEPS})
    if(A_SEEDS)
      target_compile_definitions(${target}_replay PRIVATE TVX_FUZZ_SEEDS=1)
    endif()
    set_target_properties(${target}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
                                                      BUILD_RPATH "${TORMAVEX_BIN_DIR}")
    tvx_warnings(${target}_replay)
    tvx_sanitize(${target}_replay)
    add_test(NAME FuzzReplay.${target}
             COMMAND env QT_QPA_PLATFORM=offscreen TZ=Asia/Tokyo "TORMAVEX_BIN_DIR=${TORMAVEX_BIN_DIR}"
                     $<TARGET_FILE:${target}_replay> "${regressions}")
    set_tests_properties(FuzzReplay.${target} PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# Adds every direct sub-folder that has a CMakeLists.txt (tests/ folders are added by their
# owner), so new components join the build without touching a shared list.
function(tvx_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(NOT child STREQUAL "tests" AND IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}"
       AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
