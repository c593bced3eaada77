# Run by CPack after the install into its staging folder: Debian keeps games in /usr/games
# (its policy 11.11), so the package carries a link there to the executable in /usr/bin,
# where the game finds its data beside it (/usr/share/pawlour).
if(CPACK_GENERATOR STREQUAL "DEB")
  set(games "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/games")
  file(MAKE_DIRECTORY "${games}")
  file(CREATE_LINK ../bin/pawlour "${games}/pawlour" SYMBOLIC)
endif()
