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
  if(_srcs)
    add_library(${target} STATIC ${_srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${_dirs})
    target_compile_options(${target} PRIVATE ${MS_WARNINGS})
    if(ARG_DEPS)
      target_link_libraries(${target} PUBLIC ${ARG_DEPS})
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
  add_executable(${target} ${_srcs})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${MS_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    MS_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MS_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
