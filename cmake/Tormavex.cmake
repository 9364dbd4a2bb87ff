# Small helpers so each folder declares its libraries, tests and deliverables in a few lines.
#
#   tvx_library(<target> [STATIC|SHARED|MODULE] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#       A library. SHARED and MODULE libraries are deliverables named <target>.so in bin/.
#   tvx_program(<target> SOURCES ... [DEPS ...])
#       A program in bin/.
#   tvx_tests(<target> SOURCES ... [DEPS ...] [ENV NAME=VALUE ...])
#       GoogleTest cases that ctest runs one by one. <target> is an object library (a folder may
#       add definitions, libraries and dependencies to it); the calls of one top-level folder
#       are linked into one test program, build/tests/<folder>-tests (a few get a program of
#       their own, see tvx_tests below; build/tests/programs.txt lists which holds which).
#   tvx_test_helpers(<target> SOURCES ... [DEPS ...])
#       Helper sources that the tvx_tests calls of several test programs list, each compiled once
#       for all of them (tvx_test_main does the same for a shared main).
#   tvx_benchmark(<target> SOURCES ... [DEPS ...])   (only with TORMAVEX_BENCH)
#   tvx_fuzzer(<target> SOURCES ... [DEPS ...] [SEEDS ...] [SEED_DEPS ...] [DICT <file>])
#       A libFuzzer entry point. With TORMAVEX_FUZZ (clang) it is a fuzzer in fuzz/, and
#       <target>_seeds writes its seed corpus (made by SEEDS, which define fuzz::Seeds()); in
#       every other build with tests, ctest replays the seeds and every input saved in
#       regressions/<target>/ through the same entry point (test FuzzReplay.<target>). The
#       targets of one folder under fuzz/ share one replay program, build/tests/fuzz-replay-
#       <folder>; <target>_replay_code is the target's code in it and <target>_replay a target
#       that builds the program (what a folder adds to it with add_dependencies is built first).
#
# Every target sees the top of the source tree as its include root, so a header is included
# by its path: #include "platform/registry/registry.h".
#
#   tvx_unity([TARGETS ...] [BATCH <n>])
#       Unity build: sources compile in batches of TORMAVEX_UNITY_BATCH (or of BATCH where that
#       is smaller: folders whose sources share many local names keep small batches), each
#       batch as one source. Without TARGETS, for every target made after the call in the calling folder and
#       its sub-folders; with TARGETS, for those targets. For folders that change little (a
#       change recompiles its whole batch). Names local to a source (anonymous namespaces,
#       static functions) share the batch's scope: they must be unique within the target, or the
#       source is kept out with the source property SKIP_UNITY_BUILD_INCLUSION. The tvx_tests
#       calls of one test program and folder that compile alike share their batches too, so
#       names local to a test source must be unique among those calls' sources.
#       -DTORMAVEX_UNITY=OFF compiles every source on its own (to debug, or to find a clash).

function(tvx_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  endif()
  # In a unity build every source is an included file, and gcc takes a test fixture in an
  # anonymous namespace for one declared in a header.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE
                           $<$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>:-Wno-subobject-linkage>)
  endif()
endfunction()

# gcc's undefined-behaviour group leaves out float-to-integer overflows: asked for explicitly.
function(tvx_sanitize target)
  if(TORMAVEX_SANITIZE)
    # Undefined behaviour ends the program, so that a test run cannot pass over it.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow
                           -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow
                        -fno-sanitize-recover=all)
  endif()
endfunction()

# Compile settings of the tests' own code (the libraries under test keep theirs): -Og and line
# tables only (-g1: backtraces and stepping by line, no variables) compile the many test cases
# and GoogleTest's macros in less than half the time of -O2 -g. Debug builds keep -O0 -g.
function(tvx_test_code target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Og;-g1>)
  endif()
endfunction()

# Unity builds (see tvx_unity above). The setting reaches the targets of the calling folder
# through CMake's CMAKE_UNITY_BUILD, which initialises each new target's UNITY_BUILD.
# Each batch reads the precompiled header and the folder's headers and generates their inline
# code once: 32 sources a batch take about 30% less processor time than 8 (the larger batches
# also have fewer steps to wait for one another), and a changed source recompiles its batch.
option(TORMAVEX_UNITY "Compile the folders that call tvx_unity in batches of sources (unity build)" ON)
set(TORMAVEX_UNITY_BATCH 32 CACHE STRING "Sources per batch of a unity build")
# Trees configured when the batches held eight sources take the new size; a size given on the
# command line afterwards stays.
if(NOT TVX_UNITY_BATCH_32 AND TORMAVEX_UNITY_BATCH STREQUAL "8")
  set(TORMAVEX_UNITY_BATCH 32 CACHE STRING "Sources per batch of a unity build" FORCE)
endif()
set(TVX_UNITY_BATCH_32 ON CACHE INTERNAL "")
macro(tvx_unity)
  if(TORMAVEX_UNITY)
    cmake_parse_arguments(_tvx_unity "" "BATCH" "TARGETS" ${ARGN})
    set(_tvx_unity_size ${TORMAVEX_UNITY_BATCH})
    if(_tvx_unity_BATCH AND _tvx_unity_BATCH LESS TORMAVEX_UNITY_BATCH)
      set(_tvx_unity_size ${_tvx_unity_BATCH})
    endif()
    if(_tvx_unity_TARGETS)
      set_target_properties(${_tvx_unity_TARGETS} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${_tvx_unity_size})
    else()
      set(CMAKE_UNITY_BUILD ON)
      set(CMAKE_UNITY_BUILD_BATCH_SIZE ${_tvx_unity_size})
    endif()
  endif()
endmacro()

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
    set_property(GLOBAL APPEND PROPERTY TVX_PCH_TARGETS ${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
  if(kind STREQUAL "SHARED" OR kind STREQUAL "MODULE")
    set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".so")
    _tvx_note_suite_target(${target})
  endif()
endfunction()

# The programs and shared libraries of the suite (not those of the tests), which the target
# "programs" builds: what build/bin/ holds for a user who builds without the tests.
function(_tvx_note_suite_target target)
  if(NOT CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests(/|$)")
    set_property(GLOBAL APPEND PROPERTY TVX_SUITE_TARGETS ${target})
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
  _tvx_note_suite_target(${target})
endfunction()

# Test programs. Each tvx_tests call compiles its sources into an object library named <target>
# (so that a folder can still add definitions, dependencies and libraries to it), and the calls
# of one top-level component folder are linked into one program at the end of the configure
# (tvx_finish): a change of a library then links each component's tests once, not once per
# test file. Calls that cannot share a program with the others get a program of their own
# group: calls with a different ENV, calls that bring their own main() or library objects
# ($<TARGET_OBJECTS:...>), and sources that change the whole process when they are loaded (a
# global test environment or an environment variable set at namespace scope). ctest lists every
# test case of every program, whichever program holds it.
function(tvx_tests target)
  if(NOT TORMAVEX_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;ENV" ${ARGN})
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "/.*$" "" component "${folder}")
  set(own "")          # compiled into the call's object library
  set(program "")      # compiled or linked once into the group's program
  set(key "")          # what a program's calls must share besides the folder and ENV
  foreach(source IN LISTS A_SOURCES)
    if(source MATCHES "^\\$<")
      list(APPEND program "${source}")
      list(APPEND key "${source}")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    # A helper compiled once for the programs of several groups (tvx_test_helpers): linked.
    string(MD5 id "${path}")
    get_property(shared GLOBAL PROPERTY TVX_SHARED_HELPER_${id})
    if(shared)
      list(APPEND program "${path}")
      list(APPEND key "helper:${path}")
      continue()
    endif()
    set(main "")
    set(global "")
    if(path MATCHES "\\.(cpp|cc|cxx)$" AND EXISTS "${path}")
      file(STRINGS "${path}" main REGEX "^[ \t]*int[ \t]+main[ \t]*\\(")
      # A constant at namespace scope (a line that starts in the first column) initialised by
      # a call that sets something for the whole process.
      file(READ "${path}" text)
      string(REGEX MATCHALL "\n[A-Za-z][^\n;{}()]*=[ \t\n]*\\(?[ \t\n]*(::)?([A-Za-z_]+::)*(Set[A-Za-z]*|setenv|putenv|AddGlobalTestEnvironment)[ \t]*\\([^;]*"
             global "${text}")
      string(REGEX REPLACE "[ \t\n]+" " " global "${global}")
    endif()
    if(main)
      file(STRINGS "${path}" cases REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\(")
      if(cases)
        # Test cases with a main of their own: a program for this call alone.
        list(APPEND own "${path}")
        list(APPEND key "main:${path}")
      else()
        # A main shared by several calls (an application object, message boxes, texts).
        list(APPEND program "${path}")
        list(APPEND key "main:${path}")
      endif()
    else()
      list(APPEND own "${path}")
    endif()
    if(global)
      # Process-wide setup at load time: shared only with calls of this folder doing the same.
      list(APPEND key "global:${folder}:${global}")
    endif()
  endforeach()
  string(MD5 hash "${component}|${A_ENV}|${key}")
  string(SUBSTRING "${hash}" 0 12 group)
  # A helper source that several calls of a group list (a fixture) is compiled once, by the
  # first of them: the program links the objects of every call.
  get_property(compiled GLOBAL PROPERTY TVX_TEST_${group}_SOURCES)
  if(compiled)
    list(REMOVE_ITEM own ${compiled})
  endif()
  if(NOT own)
    message(FATAL_ERROR "tvx_tests(${target}): no test sources of its own")
  endif()
  set_property(GLOBAL APPEND PROPERTY TVX_TEST_${group}_SOURCES ${own})

  add_library(${target} OBJECT ${own})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock)
  tvx_warnings(${target})
  tvx_sanitize(${target})
  tvx_test_code(${target})
  set_property(GLOBAL APPEND PROPERTY TVX_PCH_TEST_TARGETS ${target})

  get_property(known GLOBAL PROPERTY TVX_TEST_GROUPS)
  if(NOT group IN_LIST known)
    set_property(GLOBAL APPEND PROPERTY TVX_TEST_GROUPS ${group})
    set_property(GLOBAL PROPERTY TVX_TEST_${group}_COMPONENT "${component}")
    set_property(GLOBAL PROPERTY TVX_TEST_${group}_ENV "${A_ENV}")
    set_property(GLOBAL PROPERTY TVX_TEST_${group}_KEY "${key}")
    set_property(GLOBAL PROPERTY TVX_TEST_${group}_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    # The program's own sources (a shared main) compile here, where the call's libraries are
    # known; library objects are linked as they are.
    set(objects "")
    set(files "")
    foreach(piece IN LISTS program)
      string(MD5 id "${piece}")
      get_property(shared GLOBAL PROPERTY TVX_SHARED_MAIN_${id})
      if(NOT shared)
        get_property(shared GLOBAL PROPERTY TVX_SHARED_HELPER_${id})
      endif()
      if(piece MATCHES "^\\$<")
        list(APPEND objects "${piece}")
      elseif(shared)
        list(APPEND objects "$<TARGET_OBJECTS:${shared}>")  # compiled once (tvx_test_main)
      else()
        list(APPEND files "${piece}")
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY TVX_TEST_${group}_OBJECTS "${objects}")
    if(files)
      add_library(tvx_main_${group} OBJECT ${files})
      target_include_directories(tvx_main_${group} PRIVATE "${PROJECT_SOURCE_DIR}")
      target_link_libraries(tvx_main_${group} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock)
      tvx_warnings(tvx_main_${group})
      tvx_sanitize(tvx_main_${group})
      tvx_test_code(tvx_main_${group})
      set_property(GLOBAL APPEND PROPERTY TVX_PCH_TEST_TARGETS tvx_main_${group})
      set_property(GLOBAL APPEND PROPERTY TVX_TEST_${group}_CALLS tvx_main_${group})
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY TVX_TEST_${group}_CALLS ${target})
  set_property(GLOBAL APPEND PROPERTY TVX_TEST_${group}_DEPS ${A_DEPS})
endfunction()

# A main shared by the test programs of several groups (an application object, message boxes,
# texts), compiled once into the object library <target> for all of them; the calls go on
# listing its source, so their programs keep their names, and link these objects. DEPS must
# give everything the source includes.
function(tvx_test_main target)
  if(NOT TORMAVEX_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "SOURCE" "DEPS" ${ARGN})
  _tvx_shared_test_object(${target} "${A_SOURCE}" TVX_SHARED_MAIN ${A_DEPS})
endfunction()

# Helper sources (the steps and fixtures of tests) that the test programs of several groups list,
# each compiled once into an object library of its own, <target>_<name of the source>, for all of
# them; the calls go on listing them and link these objects. DEPS must give everything the
# sources include.
function(tvx_test_helpers target)
  if(NOT TORMAVEX_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  foreach(source IN LISTS A_SOURCES)
    get_filename_component(name "${source}" NAME_WE)
    _tvx_shared_test_object(${target}_${name} "${source}" TVX_SHARED_HELPER ${A_DEPS})
  endforeach()
endfunction()

# One test source compiled into the object library <target> for the programs of every group that
# lists it, noted under <kind>_<its path's hash>; the rest of the arguments are its libraries.
function(_tvx_shared_test_object target source kind)
  get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  add_library(${target} OBJECT "${path}")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  tvx_warnings(${target})
  tvx_sanitize(${target})
  tvx_test_code(${target})
  set_property(GLOBAL APPEND PROPERTY TVX_PCH_TEST_TARGETS ${target})
  string(MD5 id "${path}")
  set_property(GLOBAL PROPERTY ${kind}_${id} ${target})
endfunction()

# The name of a test group's program: <component>-tests for the calls that need nothing of their
# own, <component>-tests-<what sets them apart> for the others.
function(_tvx_test_program_name group out)
  get_property(component GLOBAL PROPERTY TVX_TEST_${group}_COMPONENT)
  get_property(env GLOBAL PROPERTY TVX_TEST_${group}_ENV)
  get_property(key GLOBAL PROPERTY TVX_TEST_${group}_KEY)
  get_property(calls GLOBAL PROPERTY TVX_TEST_${group}_CALLS)
  list(FILTER calls EXCLUDE REGEX "^tvx_main_")
  set(tags "")
  foreach(entry IN LISTS env)
    if(entry MATCHES "^TORMAVEX_TEST_OUTPUT=.*/([^/]+)$")
      list(APPEND tags "${CMAKE_MATCH_1}")
    else()
      string(REGEX REPLACE "=.*$" "" name "${entry}")
      list(APPEND tags "${name}")
    endif()
  endforeach()
  foreach(entry IN LISTS key)
    if(entry MATCHES "^\\$<TARGET_OBJECTS:([^>]+)>$")
      list(APPEND tags "${CMAKE_MATCH_1}")
    elseif(entry MATCHES "^main:(.*)$")
      set(path "${CMAKE_MATCH_1}")
      list(LENGTH calls count)
      if(count EQUAL 1)
        list(APPEND tags "${calls}")
      else()
        file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${path}")
        string(REGEX REPLACE "/tests/[^/]*$" "" rel "${rel}")
        string(REPLACE "/" "_" rel "${rel}")
        list(APPEND tags "${rel}")
      endif()
    elseif(entry MATCHES "^global:")
      list(GET calls 0 first)
      list(APPEND tags "${first}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES tags)
  set(name "${component}-tests")
  foreach(tag IN LISTS tags)
    string(REGEX REPLACE "^${component}_" "" tag "${tag}")
    string(REGEX REPLACE "[^A-Za-z0-9_]" "_" tag "${tag}")
    if(NOT name MATCHES "-${tag}(-|$)")
      string(APPEND name "-${tag}")
    endif()
  endforeach()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# In a unity build (tvx_unity) the calls of one test program that compile alike (same folder,
# definitions, options, include folders, libraries and dependencies) compile their sources
# together, in the batches of the first of them; the program links that one, and the others
# are left out of the build. Sets <out> to the calls the program links.
function(_tvx_merge_unity_calls calls out)
  set(linked "")
  foreach(call IN LISTS calls)
    get_target_property(unity ${call} UNITY_BUILD)
    get_target_property(sources ${call} SOURCES)
    set(plain TRUE)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<" OR NOT IS_ABSOLUTE "${source}")
        set(plain FALSE)
      endif()
    endforeach()
    if(NOT unity OR NOT plain)
      list(APPEND linked ${call})
      continue()
    endif()
    set(signature "")
    foreach(property IN ITEMS SOURCE_DIR BINARY_DIR COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS
            COMPILE_FEATURES INCLUDE_DIRECTORIES LINK_LIBRARIES PRECOMPILE_HEADERS AUTOMOC AUTOUIC
            AUTORCC AUTOMOC_MOC_OPTIONS CXX_STANDARD CXX_EXTENSIONS CXX_VISIBILITY_PRESET
            VISIBILITY_INLINES_HIDDEN POSITION_INDEPENDENT_CODE UNITY_BUILD_BATCH_SIZE
            MANUALLY_ADDED_DEPENDENCIES INTERFACE_LINK_LIBRARIES INTERFACE_LINK_OPTIONS
            INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS INTERFACE_INCLUDE_DIRECTORIES)
      get_target_property(value ${call} ${property})
      string(APPEND signature "${property}=${value};")
    endforeach()
    string(MD5 key "${signature}")
    if(DEFINED first_${key})
      target_sources(${first_${key}} PRIVATE ${sources})
      set_target_properties(${call} PROPERTIES EXCLUDE_FROM_ALL ON)
    else()
      set(first_${key} ${call})
      list(APPEND linked ${call})
    endif()
  endforeach()
  set(${out} ${linked} PARENT_SCOPE)
endfunction()

# Links the test programs of every group (see tvx_tests).
function(_tvx_make_test_programs)
  get_property(groups GLOBAL PROPERTY TVX_TEST_GROUPS)
  set(programs "")
  foreach(group IN LISTS groups)
    get_property(env GLOBAL PROPERTY TVX_TEST_${group}_ENV)
    get_property(objects GLOBAL PROPERTY TVX_TEST_${group}_OBJECTS)
    get_property(key GLOBAL PROPERTY TVX_TEST_${group}_KEY)
    get_property(dir GLOBAL PROPERTY TVX_TEST_${group}_DIR)
    get_property(calls GLOBAL PROPERTY TVX_TEST_${group}_CALLS)
    get_property(deps GLOBAL PROPERTY TVX_TEST_${group}_DEPS)
    # Object libraries among the calls' dependencies give their objects only to what links
    # them directly: the program does.
    set(object_deps "")
    foreach(dep IN LISTS deps)
      if(TARGET ${dep})
        get_target_property(type ${dep} TYPE)
        if(type STREQUAL "OBJECT_LIBRARY" AND NOT dep IN_LIST object_deps)
          list(APPEND object_deps ${dep})
        endif()
      endif()
    endforeach()
    _tvx_test_program_name(${group} name)
    set(base "${name}")
    set(n 2)
    while(TARGET ${name})
      set(name "${base}-${n}")
      math(EXPR n "${n} + 1")
    endwhile()
    set(main GTest::gtest_main)
    if(key MATCHES "(^|;)main:")
      set(main "")
    endif()
    # The calls' object libraries bring their objects and, through them, their libraries; what
    # a folder made a call depend on (libraries the tests load, stand-ins) is built before the
    # program.
    add_executable(${name} ${objects})
    _tvx_merge_unity_calls("${calls}" linked)
    target_link_libraries(${name} PRIVATE ${linked} ${object_deps} GTest::gtest GTest::gmock ${main})
    foreach(call IN LISTS calls)
      get_target_property(needs ${call} MANUALLY_ADDED_DEPENDENCIES)
      if(needs)
        add_dependencies(${name} ${needs})
      endif()
    endforeach()
    set(listed ${calls})
    list(FILTER listed EXCLUDE REGEX "^tvx_main_")
    string(REPLACE ";" " " listed "${listed}")
    string(APPEND programs "${name}: ${listed}\n")
    set_target_properties(${name} PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
      BUILD_RPATH "${TORMAVEX_BIN_DIR}")
    tvx_sanitize(${name})
    # Tests run through env(1) with the suite's test environment: a display-less Qt, a pinned
    # time zone, the sources (for the checks that read them) and the output folder. (An
    # ENVIRONMENT list does not survive test discovery.)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
      "env;QT_QPA_PLATFORM=offscreen;TZ=Asia/Tokyo;TORMAVEX_BIN_DIR=${TORMAVEX_BIN_DIR};TORMAVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR};${env}")
    # Cases run side by side, the road programs' too: each case's camera stand-ins take loopback
    # addresses and ports of their own (a camera's fixed port on an address of the case's own),
    # and its program runs from a folder of its own.
    # A parameterised case is listed by its own name alone: its printed value, which may hold
    # an address, would give it another name in every run (and a name with spaces, which
    # ctest's record of test times cannot hold).
    gtest_discover_tests(${name}
      WORKING_DIRECTORY "${dir}"
      NO_PRETTY_VALUES
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300)
  endforeach()
  # Which program holds the tests of which tvx_tests call.
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/tests/programs.txt" CONTENT "${programs}")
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

# The replay program a fuzz target's replay joins: one per folder under fuzz/ (fuzz-replay-<folder>).
function(_tvx_replay_program_name out)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/fuzz" "${CMAKE_CURRENT_SOURCE_DIR}")
  if(rel MATCHES "^\\.\\.")
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  string(REGEX REPLACE "/.*$" "" folder "${rel}")
  string(MAKE_C_IDENTIFIER "${folder}" folder)
  set(${out} "fuzz-replay-${folder}" PARENT_SCOPE)
endfunction()

# Links the replay programs (see tvx_fuzzer): the shared main and each target's code, objects and
# libraries. The main finds a target's entry points by their names in the program's dynamic
# symbol table (a generated table of targets cost each program a compile of its own).
function(_tvx_make_replay_programs)
  get_property(programs GLOBAL PROPERTY TVX_REPLAY_PROGRAMS)
  if(NOT programs)
    return()
  endif()
  add_library(tvx_replay_main OBJECT "${PROJECT_SOURCE_DIR}/fuzz/common/ReplayMain.cpp")
  target_include_directories(tvx_replay_main PRIVATE "${PROJECT_SOURCE_DIR}")
  tvx_warnings(tvx_replay_main)
  tvx_sanitize(tvx_replay_main)
  tvx_test_code(tvx_replay_main)
  set_property(GLOBAL APPEND PROPERTY TVX_PCH_TARGETS tvx_replay_main)
  foreach(program IN LISTS programs)
    get_property(targets GLOBAL PROPERTY TVX_REPLAY_${program}_TARGETS)
    get_property(objects GLOBAL PROPERTY TVX_REPLAY_${program}_OBJECTS)
    get_property(deps GLOBAL PROPERTY TVX_REPLAY_${program}_DEPS)
    list(REMOVE_DUPLICATES objects)
    list(REMOVE_DUPLICATES deps)
    set(codes "")
    set(needs "")
    foreach(target IN LISTS targets)
      list(APPEND codes ${target}_replay_code)
      get_target_property(target_needs ${target}_replay MANUALLY_ADDED_DEPENDENCIES)
      if(target_needs)
        list(APPEND needs ${target_needs})
      endif()
    endforeach()
    add_executable(${program} $<TARGET_OBJECTS:tvx_replay_main> ${objects})
    # (Object libraries among the dependencies give their objects only to what links them
    # directly.)
    target_link_libraries(${program} PRIVATE ${codes} ${deps} ${CMAKE_DL_LIBS})
    # The renamed entry points (tvx_replay_<target>_*, and fuzz::tvx_replay_<target>_Seeds).
    target_link_options(${program} PRIVATE "LINKER:--export-dynamic-symbol=tvx_replay_*"
                                           "LINKER:--export-dynamic-symbol=_ZN4fuzz*tvx_replay_*")
    if(needs)
      list(REMOVE_DUPLICATES needs)
      add_dependencies(${program} ${needs})
    endif()
    # Building <target>_replay builds the program that holds it.
    foreach(target IN LISTS targets)
      add_dependencies(${target}_replay ${program})
    endforeach()
    tvx_sanitize(${program})
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
                                                BUILD_RPATH "${TORMAVEX_BIN_DIR}")
  endforeach()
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
    # The target's own code compiles into an object library, so that it shares the libraries'
    # precompiled headers. Its entry points get names of their own here (the sources keep the
    # libFuzzer names), so that the targets of one fuzz folder link into one replay program,
    # build/tests/fuzz-replay-<folder>, which runs the target named on its command line.
    string(MAKE_C_IDENTIFIER "${target}" id)
    set(code "")
    set(objects "")
    foreach(source IN LISTS A_SOURCES A_SEEDS)
      if(source MATCHES "^\\$<")
        list(APPEND objects "${source}")  # objects of a library, linked as they are
      else()
        list(APPEND code "${source}")
      endif()
    endforeach()
    add_library(${target}_replay_code OBJECT ${code})
    target_include_directories(${target}_replay_code PRIVATE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target}_replay_code PRIVATE ${A_DEPS} ${A_SEED_DEPS})
    target_compile_definitions(${target}_replay_code PRIVATE
      LLVMFuzzerTestOneInput=tvx_replay_${id}_TestOneInput
      LLVMFuzzerInitialize=tvx_replay_${id}_Initialize
      Seeds=tvx_replay_${id}_Seeds)
    # A target's harness and seeds compile as one source (they read the same headers): names
    # local to them must differ, or a source is kept out with SKIP_UNITY_BUILD_INCLUSION.
    if(TORMAVEX_UNITY)
      set_target_properties(${target}_replay_code PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    endif()
    tvx_warnings(${target}_replay_code)
    tvx_sanitize(${target}_replay_code)
    tvx_test_code(${target}_replay_code)
    set_property(GLOBAL APPEND PROPERTY TVX_PCH_TARGETS ${target}_replay_code)
    # <target>_replay stands for the target's part of the replay program: what a folder makes it
    # depend on (add_dependencies) is built before the program.
    add_custom_target(${target}_replay)
    _tvx_replay_program_name(program)
    get_property(known GLOBAL PROPERTY TVX_REPLAY_PROGRAMS)
    if(NOT program IN_LIST known)
      set_property(GLOBAL APPEND PROPERTY TVX_REPLAY_PROGRAMS ${program})
    endif()
    set_property(GLOBAL APPEND PROPERTY TVX_REPLAY_${program}_TARGETS ${target})
    set_property(GLOBAL APPEND PROPERTY TVX_REPLAY_${program}_OBJECTS ${objects})
    set_property(GLOBAL APPEND PROPERTY TVX_REPLAY_${program}_DEPS ${A_DEPS} ${A_SEED_DEPS})
    set(seeds "")
    if(A_SEEDS)
      set(seeds --seeds)
    endif()
    add_test(NAME FuzzReplay.${target}
             COMMAND env QT_QPA_PLATFORM=offscreen TZ=Asia/Tokyo "TORMAVEX_BIN_DIR=${TORMAVEX_BIN_DIR}"
                     $<TARGET_FILE:${program}> ${seeds} ${target} "${regressions}")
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

# Precompiled headers. Parsing the standard library, Qt Widgets and GoogleTest took most of the
# time of a typical source; they are parsed once per build into four headers, and every library
# and test made by these helpers reuses the one that fits it: the standard library, plus Qt
# Widgets where the target compiles against Qt Widgets, plus GoogleTest for tests. The headers
# are included before each source's own includes: include what a source uses all the same (a
# build with -DTORMAVEX_PCH=OFF shows what is missing).
set(TVX_PCH_STD
  <algorithm> <array> <atomic> <chrono> <climits> <cmath> <cstddef> <cstdint> <cstdio>
  <cstdlib> <cstring> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex>
  <optional> <set> <span> <sstream> <stdexcept> <string> <string_view> <thread> <utility>
  <vector>)
set(TVX_PCH_QT
  <QApplication> <QCheckBox> <QComboBox> <QCoreApplication> <QDialog> <QDialogButtonBox>
  <QDockWidget> <QElapsedTimer> <QFileDialog> <QGridLayout> <QGroupBox> <QHBoxLayout> <QImage>
  <QKeyEvent> <QLabel> <QLineEdit> <QMainWindow> <QMdiArea> <QMdiSubWindow> <QMenu> <QMenuBar>
  <QMessageBox> <QMouseEvent> <QObject> <QPainter> <QPixmap> <QPointer> <QProgressBar>
  <QPushButton> <QRadioButton> <QScreen> <QSlider> <QSpinBox> <QString> <QStringList> <QStyle>
  <QThread> <QTimer> <QToolButton> <QVBoxLayout> <QWidget>)
set(TVX_PCH_TEST <gtest/gtest.h>)

# Whether a target's sources compile against Qt Widgets (its own libraries and the interfaces
# of what they bring, as CMake passes usage requirements on).
function(_tvx_sees_widgets target own out)
  if(own)
    get_target_property(items ${target} LINK_LIBRARIES)
  else()
    get_property(known GLOBAL PROPERTY TVX_WIDGETS_${target} SET)
    if(known)
      get_property(answer GLOBAL PROPERTY TVX_WIDGETS_${target})
      set(${out} ${answer} PARENT_SCOPE)
      return()
    endif()
    get_target_property(items ${target} INTERFACE_LINK_LIBRARIES)
  endif()
  set(answer FALSE)
  foreach(item IN LISTS items)
    if(item STREQUAL "Qt6::Widgets")
      set(answer TRUE)
      break()
    endif()
    if(NOT item MATCHES "^\\$<" AND TARGET ${item})
      get_target_property(imported ${item} IMPORTED)
      if(NOT imported)
        _tvx_sees_widgets(${item} FALSE sub)
        if(sub)
          set(answer TRUE)
          break()
        endif()
      endif()
    endif()
  endforeach()
  if(NOT own)
    set_property(GLOBAL PROPERTY TVX_WIDGETS_${target} ${answer})
  endif()
  set(${out} ${answer} PARENT_SCOPE)
endfunction()

function(_tvx_pch_donor name)
  cmake_parse_arguments(A "TEST" "" "HEADERS;DEPS" ${ARGN})
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/pch/${name}.cpp"
       CONTENT "// The object that carries the precompiled header ${name}.\n")
  add_library(${name} OBJECT "${CMAKE_BINARY_DIR}/pch/${name}.cpp")
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_precompile_headers(${name} PRIVATE ${A_HEADERS})
  tvx_warnings(${name})
  tvx_sanitize(${name})
  if(A_TEST)
    tvx_test_code(${name})
  endif()
endfunction()

function(_tvx_precompiled_headers)
  set(qt FALSE)
  if(TARGET Qt6::Widgets)
    set(qt TRUE)
  endif()
  get_property(libraries GLOBAL PROPERTY TVX_PCH_TARGETS)
  get_property(tests GLOBAL PROPERTY TVX_PCH_TEST_TARGETS)
  set(donors "")
  foreach(target IN LISTS libraries tests)
    set(donor tvx_pch)
    if(target IN_LIST tests)
      string(APPEND donor "_test")
    endif()
    if(qt)
      _tvx_sees_widgets(${target} TRUE widgets)
      if(widgets)
        string(APPEND donor "_qt")
      endif()
    endif()
    # clang refuses a precompiled header made with another symbol visibility than the target's
    # (modules built with hidden visibility, by property or option): those share a header made
    # the same way.
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    get_target_property(inlines ${target} VISIBILITY_INLINES_HIDDEN)
    get_target_property(options ${target} COMPILE_OPTIONS)
    if("-fvisibility=hidden" IN_LIST options)
      set(visibility hidden)
    endif()
    if("-fvisibility-inlines-hidden" IN_LIST options)
      set(inlines ON)
    endif()
    if(visibility)
      string(APPEND donor "_${visibility}")
    endif()
    if(inlines)
      string(APPEND donor "_inlines_hidden")
    endif()
    if(NOT donor IN_LIST donors)
      list(APPEND donors ${donor})
      set(headers ${TVX_PCH_STD})
      set(deps "")
      set(test "")
      if(donor MATCHES "_qt(_|$)")
        list(APPEND headers ${TVX_PCH_QT})
        list(APPEND deps Qt6::Widgets)
      endif()
      if(donor MATCHES "_test")
        list(APPEND headers ${TVX_PCH_TEST})
        list(APPEND deps GTest::gtest)
        set(test TEST)
      endif()
      _tvx_pch_donor(${donor} ${test} HEADERS ${headers} DEPS ${deps})
      if(visibility)
        set_target_properties(${donor} PROPERTIES CXX_VISIBILITY_PRESET ${visibility})
      endif()
      if(inlines)
        set_target_properties(${donor} PROPERTIES VISIBILITY_INLINES_HIDDEN ON)
      endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
    # gcc 12 forgets, for code it reads from a precompiled header, that the standard library's
    # headers are system headers, and reports its known false bounds findings in the inlined
    # std::string code of a few sources (they are silent without the precompiled header).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                                               -Wno-stringop-overread)
    endif()
  endforeach()
endfunction()

# Called once at the end of the top-level CMakeLists.txt, when every folder has declared its
# targets: links the test programs and gives the targets their precompiled headers.
function(tvx_finish)
  get_property(suite GLOBAL PROPERTY TVX_SUITE_TARGETS)
  add_custom_target(programs)
  if(suite)
    add_dependencies(programs ${suite})
  endif()
  if(TORMAVEX_TESTS)
    _tvx_make_test_programs()
    _tvx_make_replay_programs()
  endif()
  if(TORMAVEX_PCH)
    _tvx_precompiled_headers()
  endif()
endfunction()
