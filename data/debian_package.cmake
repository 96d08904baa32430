# The Debian package: build/hunt-the-gronax_<version>_<architecture>.deb, made by cpack
# from the install rules. Its dependencies are those dpkg-shlibdeps finds in the program,
# and the fonts the windows ask for by name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${GRONAX_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based hunt for a beast in a cave of twenty rooms")
set(CPACK_PACKAGE_DESCRIPTION [[
Deep under the hills lies a cave of twenty rooms, each joined by passages to
three others. Somewhere in the dark the gronax lies asleep, and you hunt it
with a bow and five arrows. Two rooms hide bottomless pits and two are home
to superbats that carry you off. You feel a draft, hear bats or smell the
gronax in the rooms next to yours; move one passage at a time, or shoot an
arrow through up to three rooms.

The hunt is told in lines of text in a window of its own, with a map of the
cave at hand.]])

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Hunt the Gronax developers <developers@huntthegronax.org>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The same commit packs to the same bytes: the files' times and order are fixed, and the
# program carries no folder of the build's (see the top CMakeLists.txt).
set(CPACK_GRONAX_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/data/debian_package_time.cmake)

include(CPack)
