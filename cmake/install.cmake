# Where `cmake --install` puts the game, the way desktops and distributions expect it:
#   bin/pawlour                                   the executable
#   share/pawlour/                                the data (found beside the executable)
#   share/applications/org.pawlour.Pawlour.desktop
#   share/icons/hicolor/NxN/apps/pawlour.png, share/icons/hicolor/scalable/apps/pawlour.svg
#   share/metainfo/org.pawlour.Pawlour.metainfo.xml
#   share/man/man6/pawlour.6
#   share/doc/pawlour/copyright                   the licence (code MIT, art and sounds CC BY 4.0)
# and CPack's Debian package of the same tree.
include(GNUInstallDirs)

install(TARGETS pawlour RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pawlour PATTERN "*.md" EXCLUDE)

install(FILES dist/org.pawlour.Pawlour.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/org.pawlour.Pawlour.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icons are drawn from the pup by tools/make-icons.
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES dist/icons/${size}x${size}/pawlour.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES dist/icons/pawlour.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian wants manual pages and its changelog compressed, without a time stamp in the file.
find_program(GZIP gzip REQUIRED)
set(PAWLOUR_DIST_OUT ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${PAWLOUR_DIST_OUT})
add_custom_command(OUTPUT ${PAWLOUR_DIST_OUT}/pawlour.6.gz
                   COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/dist/pawlour.6 > ${PAWLOUR_DIST_OUT}/pawlour.6.gz
                   DEPENDS dist/pawlour.6 VERBATIM)
add_custom_command(OUTPUT ${PAWLOUR_DIST_OUT}/changelog.gz
                   COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/dist/changelog > ${PAWLOUR_DIST_OUT}/changelog.gz
                   DEPENDS dist/changelog VERBATIM)
add_custom_target(pawlour_dist ALL DEPENDS ${PAWLOUR_DIST_OUT}/pawlour.6.gz ${PAWLOUR_DIST_OUT}/changelog.gz)
install(FILES ${PAWLOUR_DIST_OUT}/pawlour.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pawlour RENAME copyright)
install(FILES ${PAWLOUR_DIST_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pawlour)

# The Debian package: `cpack -G DEB` in the build folder (scripts/package).
set(CPACK_PACKAGE_NAME pawlour)
set(CPACK_PACKAGE_VENDOR "The Pawlour developers")
set(PAWLOUR_PACKAGE_CONTACT "The Pawlour developers <pawlour@example.org>" CACHE STRING
    "The maintainer named in the Debian package")
set(CPACK_PACKAGE_CONTACT "${PAWLOUR_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pet-makeover game for young children")
set(CPACK_PACKAGE_DESCRIPTION
    "Pawlour is a game for children of three to seven: pick an activity and groom
a cartoon pup with tools dragged onto it: a bath, a spa, make-up and
dress-up, with a balloon pop and a spinner to play between them and coins
to unlock new items.
.
The code is under the MIT licence; the art and sounds under CC BY 4.0.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian-games-link.cmake)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the executable links (dpkg-shlibdeps reads its NEEDED
# entries, so every library linked later is picked up by itself); the font is a file the
# game opens at run time, which no linker sees.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
