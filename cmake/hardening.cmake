# What a distribution expects of the programs it ships: stack protection,
# fortified libc calls, position independence and a read-only relocation
# table bound at start (full RELRO, BIND_NOW); and debug information that
# names no absolute path, so two builds of one tree at different paths give
# the same bytes. The preprocessor flags a packager hands in (CPPFLAGS, as
# dpkg-buildflags gives them) reach the compiler as well: CMake itself reads
# only CXXFLAGS and LDFLAGS.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

option(ZONEDIAL_HARDENING "Build with stack protection, fortified calls, PIE and full RELRO" ON)

if(DEFINED ENV{CPPFLAGS} AND NOT "$ENV{CPPFLAGS}" STREQUAL "")
  string(APPEND CMAKE_CXX_FLAGS " $ENV{CPPFLAGS}")
endif()

# Paths inside the tree become relative, the build directory's first (it may
# lie inside the source tree, and GCC tries the last mapping first).
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

if(ZONEDIAL_HARDENING)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong)
  foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "ZONEDIAL_HAS${flag}" known)
    check_cxx_compiler_flag(${flag} ${known})
    if(${known})
      add_compile_options(${flag})
    endif()
  endforeach()
  # Fortification needs the optimiser (without it glibc warns and does
  # nothing) and is at odds with the sanitizers' own interceptors; flags that
  # already choose a level are left to choose it.
  if(NOT ZONEDIAL_SANITIZE AND NOT ZONEDIAL_FUZZ AND NOT "${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  endif()
  add_link_options(LINKER:-z,relro,-z,now)
endif()
