# The end-to-end tests, which start the built programs, are those in this
# folder; every other test is a unit test beside its code.
set(ZONEDIAL_END_TO_END_DIR ${PROJECT_SOURCE_DIR}/tests)

# One way to declare a library of the project: every .cpp of DIR that is not a
# test or fuzz target goes into it (or only the SOURCES named, for a folder
# that holds more than one library), less those in EXCLUDE; the NAME_test.cpp
# of its sources (every *_test.cpp of DIR without SOURCES, less those of the
# excluded files) become one GoogleTest executable, NAME_tests. Includes are
# rooted at the source tree: #include "console/console.h".
function(zonedial_library name)
  cmake_parse_arguments(ARG "" "DIR" "SOURCES;DEPS;TEST_DEPS;EXCLUDE" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${ARG_DIR}/ OUTPUT_VARIABLE sources)
    set(tests)
    foreach(source IN LISTS sources)
      string(REGEX REPLACE "\\.cpp$" "_test.cpp" test ${source})
      if(EXISTS ${test})
        list(APPEND tests ${test})
      endif()
    endforeach()
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "_(test|fuzz)\\.cpp$")
    file(GLOB tests CONFIGURE_DEPENDS ${ARG_DIR}/*_test.cpp)
  endif()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    string(REGEX REPLACE "\\.cpp$" "_test.cpp" excluded_test ${excluded})
    list(REMOVE_ITEM sources ${ARG_DIR}/${excluded})
    list(REMOVE_ITEM tests ${ARG_DIR}/${excluded_test})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  zonedial_test_executable(${name}_tests SOURCES ${tests} DEPS ${name} ${ARG_TEST_DEPS})
endfunction()

# The GoogleTest tests of one folder (every *_test.cpp of DIR), in one
# executable.
function(zonedial_tests name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${ARG_DIR}/*_test.cpp)
  zonedial_test_executable(${name} SOURCES ${tests} DEPS ${ARG_DEPS})
endfunction()

# A GoogleTest executable made of SOURCES, built and registered only with
# BUILD_TESTING; nothing is made when SOURCES is empty.
function(zonedial_test_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT BUILD_TESTING OR NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE ZONEDIAL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             ZONEDIAL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  zonedial_register_tests(${name})
endfunction()

# Registers each case of the GoogleTest executable TARGET with CTest as
# TARGET.Suite.Case. Executables under tests/ start the built programs and
# are labelled e2e; the others are labelled unit and belong to the target
# unit_tests, which builds exactly what `ctest -L unit` runs. The cases are
# listed when ctest runs, not at build time, so a build never runs a test.
function(zonedial_register_tests target)
  cmake_path(IS_PREFIX ZONEDIAL_END_TO_END_DIR ${CMAKE_CURRENT_SOURCE_DIR} end_to_end)
  if(end_to_end)
    set(label e2e)
  else()
    set(label unit)
    add_dependencies(unit_tests ${target})
  endif()
  gtest_discover_tests(${target} TEST_PREFIX ${target}. DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label})
endfunction()

# A libFuzzer target for a pure parser: DIR/NAME_fuzz.cpp, only with clang.
function(zonedial_fuzz name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT ZONEDIAL_FUZZ)
    return()
  endif()
  add_executable(${name}_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/${name}_fuzz.cpp)
  target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name}_fuzz PRIVATE ${ARG_DEPS})
endfunction()

# add_subdirectory for each folder that has its CMakeLists.txt.
macro(zonedial_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()

# A test target that runs the built zonedial: it is built first, and its path
# reaches the code as ZONEDIAL_PROGRAM.
function(zonedial_uses_program target)
  add_dependencies(${target} zonedial)
  target_compile_definitions(${target} PRIVATE ZONEDIAL_PROGRAM="$<TARGET_FILE:zonedial>")
endfunction()

# add_test for a test of the built programs that is no GoogleTest executable
# (a script): the same arguments, and the label e2e.
function(zonedial_e2e_test)
  cmake_parse_arguments(ARG "" "NAME" "" ${ARGN})
  add_test(${ARGN})
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS e2e)
endfunction()
