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
set(CPACK_ZONEDIAL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_time.cmake)
include(CPack)
