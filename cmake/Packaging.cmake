# What `cmake --install` puts under the prefix, and the packages CPack makes of
# it: a Debian package and a portable tarball. The test programs, benchmarks and
# build helpers are never installed. No data file is installed either: the
# library creates the project list in the user's data directory on first start,
# and an installed program's own folder is never written to.

# The project's own Internet domain. The package's maintainer address
# (corvane@<domain>), the upstream contact in its copyright file and the
# reverse-DNS id of its desktop entry and AppStream data (org.corvane.Corvane
# for corvane.org) are all made from it, so that they agree.
set(CORVANE_DOMAIN "corvane.org" CACHE STRING "The project's own Internet domain, for its addresses and ids")
string(REPLACE "." ";" corvane_domain_parts "${CORVANE_DOMAIN}")
list(REVERSE corvane_domain_parts)
list(JOIN corvane_domain_parts "." CORVANE_DOMAIN_REVERSED)
set(CORVANE_APP_ID "${CORVANE_DOMAIN_REVERSED}.Corvane")
set(CORVANE_MAINTAINER "Corvane developers <corvane@${CORVANE_DOMAIN}>")

install(TARGETS Corvane corvane-cli matrix-sim corvane-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS Halvex LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)

install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/corvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${CORVANE_APP_ID}.desktop)
install(FILES ${PROJECT_SOURCE_DIR}/app/icon/corvane.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
# The release date is the day of the last commit, so that a package built
# again from the same sources carries the same file.
execute_process(COMMAND git log -1 --format=%cs WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE CORVANE_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
execute_process(COMMAND git log -1 --format=%cD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE CORVANE_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT CORVANE_RELEASE_DATE OR NOT CORVANE_RELEASE_TIME)
    string(TIMESTAMP CORVANE_RELEASE_DATE "%Y-%m-%d" UTC)
    string(TIMESTAMP CORVANE_RELEASE_TIME "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
string(SUBSTRING "${CORVANE_RELEASE_DATE}" 0 4 CORVANE_COPYRIGHT_YEARS)
configure_file(${PROJECT_SOURCE_DIR}/app/desktop/corvane.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${CORVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${CORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian's copyright file (machine-readable, with the font's notice as its
# licence text) and the changelog every package carries, compressed as Debian
# policy asks (gzip -9n: no name or time stamp inside, so rebuilds match).
file(READ ${PROJECT_SOURCE_DIR}/app/image/source/HarmonyOS_Sans_SC-LICENSE.txt corvane_font_notice)
string(STRIP "${corvane_font_notice}" corvane_font_notice)
string(REGEX REPLACE "\n\n" "\n.\n" corvane_font_notice "${corvane_font_notice}")
string(REGEX REPLACE "\n" "\n " CORVANE_FONT_NOTICE " ${corvane_font_notice}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
                   COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/debian/changelog > ${PROJECT_BINARY_DIR}/debian/changelog.gz
                   DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/app/image/source/HarmonyOS_Sans_SC-LICENSE.txt
              ${PROJECT_BINARY_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane)

set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "Corvane developers")
set(CPACK_PACKAGE_CONTACT "${CORVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration tool for networks of intercom routing matrices")
# Lines of at most 80 characters, as Debian's package descriptions are read.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Corvane configures the routing matrices of an intercom network: zones of\n"
    "terminals, master stations with programmable keys, sets and static routes,\n"
    "and sends the matrices their configuration. The package holds the program,\n"
    "its Halvex library, corvane-cli for scripts, the matrix-sim simulator and\n"
    "the corvane-render tool.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# Dependencies come from the shared libraries' own packages; the SQLite driver
# and the platform plugins are loaded at run time, so dpkg-shlibdeps cannot see
# the driver's package and it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5sql5-sqlite")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/bin)
# Qt's own dialogs speak Chinese with Qt's translations; without them they are English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qttranslations5-l10n")
# The library's folder reaches the loader's cache through dpkg's ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
include(CPack)
