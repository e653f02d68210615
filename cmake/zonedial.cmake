# One way to declare a library of the project: every .cpp of DIR that is not a
# test or fuzz target goes into it; every NAME_test.cpp beside it becomes one
# GoogleTest executable registered with CTest.
function(zonedial_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;TEST_DEPS;EXCLUDE" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_(test|fuzz)\\.cpp$")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${ARG_DIR}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  zonedial_tests(${name}_tests DIR ${ARG_DIR} DEPS ${name} ${ARG_TEST_DEPS})
endfunction()

# The unit tests of one folder, in one executable.
function(zonedial_tests name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${ARG_DIR}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${name} ${tests})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE ZONEDIAL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             ZONEDIAL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# The target unit_tests: every executable named NAME_tests in DIR and below,
# so a build can make only what `ctest -R '_tests$'` runs. Called once, after
# every folder is added.
function(zonedial_unit_tests_target dir)
  if(NOT TARGET unit_tests)
    add_custom_target(unit_tests)
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" AND target MATCHES "_tests$")
      add_dependencies(unit_tests ${target})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    zonedial_unit_tests_target(${folder})
  endforeach()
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
