# What the host's build finds once for every folder: the system libraries of
# the front-ends, the child terminal and the tone devices, and the test
# framework only with BUILD_TESTING, so a build without tests needs no
# GoogleTest.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

# SDL's key codes without SDL itself: the window's key table needs only the
# headers (and so does the web page, which has no SDL library to link).
add_library(zd_sdl_headers INTERFACE)
target_include_directories(zd_sdl_headers SYSTEM INTERFACE ${SDL2_INCLUDE_DIRS})

include(CTest)
if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # The tests read PNG files back; the programs only write them.
  pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
  # Builds exactly what `ctest -L unit` runs; zonedial_register_tests fills it.
  add_custom_target(unit_tests)
endif()
