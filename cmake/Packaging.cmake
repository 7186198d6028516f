# What `cmake --install` puts under the prefix, and the packages CPack makes of
# it: a Debian package and a portable tarball. The test programs, benchmarks and
# build helpers are never installed. No data file is installed either: the
# library creates the project list in the user's data directory on first start,
# and an installed program's own folder is never written to.

install(TARGETS Corvane corvane-cli matrix-sim corvane-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS Halvex LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)

install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/corvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/app/icon/corvane.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
# The release date is the day of the last commit, so that a package built
# again from the same sources carries the same file.
execute_process(COMMAND git log -1 --format=%cs WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE CORVANE_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT CORVANE_RELEASE_DATE)
    string(TIMESTAMP CORVANE_RELEASE_DATE "%Y-%m-%d" UTC)
endif()
configure_file(${PROJECT_SOURCE_DIR}/app/desktop/corvane.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/corvane.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/corvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/app/image/source/HarmonyOS_Sans_SC-LICENSE.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane)

set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "Corvane developers")
set(CPACK_PACKAGE_CONTACT "Corvane developers <corvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration tool for networks of intercom routing matrices")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Corvane configures the routing matrices of an intercom network: zones of terminals, master stations with "
    "programmable keys, sets and static routes, and sends the matrices their configuration. The package holds the "
    "program, its Halvex library, corvane-cli for scripts, the matrix-sim simulator and the corvane-render tool.")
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
include(CPack)
