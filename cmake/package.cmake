# cpack -G DEB gives zonedial_<version>_<arch>.deb: both programs, their
# manual pages, the desktop entry and icons, and the documents. The package's
# dependencies come from the shared libraries the programs are linked with.
set(CPACK_PACKAGE_NAME zonedial)
set(CPACK_PACKAGE_VENDOR "The ZONEDIAL developers")
set(CPACK_PACKAGE_CONTACT "The ZONEDIAL developers <zonedial@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tells whether a call to a dialing prefix is local")
set(CPACK_PACKAGE_DESCRIPTION
    "ZONEDIAL answers one question for the Greater Brisavale telephone region:
is a call to a dialing prefix a local call from the home area? It shows the
answer on its own screens, in a terminal or in a window, or prints it straight
from the command line (zonedial --check 241), and prints the list of local
prefixes to keep by the phone (zonedial --list).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_GENERATOR DEB)
# The window and sound (the SDL module, with SDL2, X11 and the sound
# libraries they pull in) are a package of their own, zonedial-sdl, which
# zonedial recommends: a server or a terminal-only system can leave them out,
# and dpkg-shlibdeps names SDL2 and X11 only in that package's Depends.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified sdl)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME zonedial)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_RECOMMENDS zonedial-sdl)
set(CPACK_DEBIAN_SDL_PACKAGE_NAME zonedial-sdl)
set(CPACK_DEBIAN_SDL_PACKAGE_DEPENDS "zonedial (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_UNSPECIFIED_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_COMPONENT_SDL_DESCRIPTION
    "The module that holds ZONEDIAL's window (zonedial --interface window) and its
sound in the terminal and the window, with the SDL2 and X11 libraries they
need. Without it zonedial still answers, in a terminal, on a teletype or
from the command line, silently.")
set(CPACK_ZONEDIAL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_time.cmake)
include(CPack)
