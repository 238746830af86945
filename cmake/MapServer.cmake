# Shared build helpers of the map server.

# Debian's CPython 3.11 is the embedded interpreter; the python3 on PATH may be
# another build, so the search is pinned and checked.
macro(ms_find_python)
  set(Python3_EXECUTABLE /usr/bin/python3)
  set(Python3_ROOT_DIR /usr)
  set(Python3_FIND_STRATEGY LOCATION)
  find_package(Python3 3.11 EXACT REQUIRED COMPONENTS Interpreter Development.Embed)
  get_filename_component(_ms_pylib "${Python3_LIBRARIES}" REALPATH)
  if(NOT _ms_pylib STREQUAL "/usr/lib/x86_64-linux-gnu/libpython3.11.so.1.0")
    message(FATAL_ERROR "Expected Debian's libpython3.11, found ${_ms_pylib}")
  endif()
endmacro()

set(MS_WARNINGS -Wall -Wextra)

# ms_records(<target> <srcs-var> <dirs-var> <folders>...): the record tables
# (*.rec) of the given folders. tools/recgen/recgen.py writes each record's
# header and source under ${CMAKE_BINARY_DIR}/records, in the folder that
# mirrors its table's; <srcs-var> gets the sources, <dirs-var> the include
# folders (the mirror's root, so "GameLogic/GameWorld/Objects/tagObjMove.h"
# works, and each folder's mirror, so "tagObjMove.h" does). A table's edit
# regenerates at build time; a record added or removed re-runs the configure.
function(ms_records target srcs_var dirs_var)
  set(_tables)
  foreach(_d ${ARGN})
    file(GLOB _t CONFIGURE_DEPENDS ${_d}/*.rec)
    list(APPEND _tables ${_t})
  endforeach()
  set(_outsrcs)
  set(_outdirs)
  if(_tables)
    set(_gen ${PROJECT_SOURCE_DIR}/tools/recgen/recgen.py)
    set(_root ${CMAKE_BINARY_DIR}/records)
    set(_cmd ${Python3_EXECUTABLE} ${_gen} --src ${PROJECT_SOURCE_DIR} --out ${_root})
    execute_process(COMMAND ${_cmd} --list ${_tables}
      OUTPUT_VARIABLE _files ERROR_VARIABLE _err RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "Record tables of ${target}: ${_err}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_tables} ${_gen})
    string(REPLACE "\n" ";" _files "${_files}")
    list(FILTER _files INCLUDE REGEX ".")
    set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_records.stamp)
    add_custom_command(OUTPUT ${_stamp} BYPRODUCTS ${_files}
      COMMAND ${_cmd} --stamp ${_stamp} ${_tables}
      DEPENDS ${_tables} ${_gen}
      COMMENT "Generating the records of ${target}" VERBATIM)
    set(_outsrcs ${_files})
    list(FILTER _outsrcs INCLUDE REGEX "\\.cpp$")
    list(APPEND _outsrcs ${_stamp})
    list(APPEND _outdirs ${_root})
    foreach(_d ${ARGN})
      file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_d})
      list(APPEND _outdirs ${_root}/${_rel})
    endforeach()
  endif()
  set(${srcs_var} ${_outsrcs} PARENT_SCOPE)
  set(${dirs_var} ${_outdirs} PARENT_SCOPE)
endfunction()

# ms_library(<target> [DEPS <targets>...] [FAMILIES <sub-folders>...])
# One library per folder: every .cpp of the calling folder (not its sub-folders)
# is part of it; headers are included relative to the repository root. A folder
# split into families names them: their sources join the library and their
# headers are found by name, so a class can move between families without
# touching its users.
function(ms_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;FAMILIES" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(_f ${ARG_FAMILIES})
    file(GLOB _fsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_f}/*.cpp)
    list(APPEND _srcs ${_fsrcs})
    list(APPEND _dirs ${CMAKE_CURRENT_SOURCE_DIR}/${_f})
  endforeach()
  ms_records(${target} _gensrcs _gendirs ${_dirs})
  list(APPEND _srcs ${_gensrcs})
  list(APPEND _dirs ${_gendirs})
  if(_srcs)
    add_library(${target} STATIC ${_srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${_dirs})
    target_compile_options(${target} PRIVATE ${MS_WARNINGS})
    if(ARG_DEPS)
      target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    endif()
    # Generated record sources are small and share their headers: compiled
    # in batches they cost about a tenth of the time. Hand-written sources
    # keep a unit each.
    set(_gencpp ${_gensrcs})
    list(FILTER _gencpp INCLUDE REGEX "\\.cpp$")
    if(_gencpp)
      set(_own ${_srcs})
      list(REMOVE_ITEM _own ${_gensrcs})
      if(_own)
        set_source_files_properties(${_own} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 48)
    endif()
  else()
    # A folder whose classes are still headers only.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR} ${_dirs})
    if(ARG_DEPS)
      target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
  endif()
endfunction()

# ms_plugin(<target> <OUTPUT_NAME> [DEPS ...]): a stand-in vendor library,
# a shared object named <OUTPUT_NAME>.so beside the executable.
function(ms_plugin target outname)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} SHARED ${_srcs})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${outname})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${MS_WARNINGS})
  if(ARG_DEPS)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  endif()
endfunction()

# ms_test(<target> [DEPS ...]): one GoogleTest binary from every .cpp of the
# calling folder. Tests run from the bin folder so that the loaders find the
# stand-in libraries beside them.
function(ms_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  ms_test_sources(${target} SOURCES ${_srcs} DEPS ${ARG_DEPS})
endfunction()

# ms_test_sources(<target> SOURCES <files>... [DEPS <libraries>...]
#                 [NEEDS <targets built first>...] [LABELS <labels>...]):
# one GoogleTest binary from the files given; headers beside the first file
# are found as from its own folder.
function(ms_test_sources target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;NEEDS;LABELS" ${ARGN})
  list(GET ARG_SOURCES 0 _first)
  get_filename_component(_dir ${_first} DIRECTORY)
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${_dir})
  target_compile_options(${target} PRIVATE ${MS_WARNINGS})
  if(MS_SANITIZE)
    # The test sources themselves are compiled without optimisation: the
    # code under test keeps its own flags, and the sanitizer build of the
    # tests takes about half the compile time, which a two-core machine needs.
    target_compile_options(${target} PRIVATE -O0)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    MS_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MS_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  if(ARG_NEEDS)
    add_dependencies(${target} ${ARG_NEEDS})
  endif()
  # One CTest test per program: the whole program in one process, its tests
  # in a new order each run, so that a test that needs another to run first,
  # or that leaves state behind for the next one, fails. The order's seed is
  # on the second line of the output, and --gtest_random_seed=<seed> repeats
  # it. A process start under the sanitizers costs more than most tests take,
  # so one per test made the run several times longer. The longest program
  # takes about a minute and a half under the sanitizers: the limit leaves a
  # slow machine room.
  add_test(NAME ${target} COMMAND ${target} --gtest_shuffle
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set(_props TIMEOUT 900)
  if(ARG_LABELS)
    list(APPEND _props LABELS "${ARG_LABELS}")
  endif()
  set_tests_properties(${target} PROPERTIES ${_props})
endfunction()
