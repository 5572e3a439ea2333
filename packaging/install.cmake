# Installing the game, and packing it as a Debian package with CPack.
#
# One build installs in either of two layouts, chosen by the prefix when it is installed:
#   - into /usr, as the package does (`cpack -G DEB`), the way Debian lays out games: the
#     program in /usr/games/vorplex and its sounds in /usr/share/games/vorplex/sfx;
#   - into any other prefix (`cmake --install build --prefix ~/.local`): PREFIX/bin/vorplex and
#     PREFIX/share/vorplex/sfx.
# Either way the desktop entry, the icon, the manual page, the AppStream file and the copyright
# and changelog go to their standard places under PREFIX/share. The program finds its sounds
# from its own folder through the relative path of either layout (src/shell/install_paths.cpp),
# so a prefix can be moved as a whole, and it keeps vorplex.cfg, scores.save and its other files
# in $XDG_DATA_HOME/vorplex.
include(GNUInstallDirs)

set(VORPLEX_GAMES_PREFIX /usr)
set(VORPLEX_GAMES_BINDIR games)
set(VORPLEX_GAMES_SHAREDIR ${CMAKE_INSTALL_DATADIR}/games/vorplex)
set(VORPLEX_PREFIX_BINDIR ${CMAKE_INSTALL_BINDIR})
set(VORPLEX_PREFIX_SHAREDIR ${CMAKE_INSTALL_DATADIR}/vorplex)
set(VORPLEX_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/vorplex)
set(VORPLEX_APPSTREAM_ID example.vorplex.Vorplex)   # as in packaging/vorplex.metainfo.xml

file(RELATIVE_PATH VORPLEX_SHARE_FROM_BIN /p/${VORPLEX_PREFIX_BINDIR} /p/${VORPLEX_PREFIX_SHAREDIR})
file(RELATIVE_PATH VORPLEX_GAMES_SHARE_FROM_BIN /p/${VORPLEX_GAMES_BINDIR} /p/${VORPLEX_GAMES_SHAREDIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/shell/install_paths.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS VORPLEX_SHARE_FROM_BIN="${VORPLEX_SHARE_FROM_BIN}"
                                 VORPLEX_GAMES_SHARE_FROM_BIN="${VORPLEX_GAMES_SHARE_FROM_BIN}")

# The manual page carries the project's version; Debian wants it, and the changelog, compressed
# without a time stamp so that the same sources make the same package.
configure_file(${CMAKE_SOURCE_DIR}/packaging/vorplex.6.in ${CMAKE_BINARY_DIR}/packaging/vorplex.6 @ONLY)
set(VORPLEX_MAN_GZ ${CMAKE_BINARY_DIR}/packaging/vorplex.6.gz)
set(VORPLEX_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${VORPLEX_MAN_GZ} ${VORPLEX_CHANGELOG_GZ}
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/packaging/vorplex.6 > ${VORPLEX_MAN_GZ}
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${VORPLEX_CHANGELOG_GZ}
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/vorplex.6 ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(packaging_docs ALL DEPENDS ${VORPLEX_MAN_GZ} ${VORPLEX_CHANGELOG_GZ})

# Directories made by an install are 0755 whatever the umask, as a package must have them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The layout is chosen when the install runs, not when the build is configured: the variables
# below are written into the install script escaped, and this first step sets them.
install(CODE "
  string(REGEX REPLACE \"/+$\" \"\" vorplex_prefix \"\${CMAKE_INSTALL_PREFIX}\")
  if(vorplex_prefix STREQUAL \"${VORPLEX_GAMES_PREFIX}\")
    set(vorplex_bindir \"${VORPLEX_GAMES_BINDIR}\")
    set(vorplex_sharedir \"${VORPLEX_GAMES_SHAREDIR}\")
  else()
    set(vorplex_bindir \"${VORPLEX_PREFIX_BINDIR}\")
    set(vorplex_sharedir \"${VORPLEX_PREFIX_SHAREDIR}\")
  endif()")
install(TARGETS vorplex RUNTIME DESTINATION \${vorplex_bindir})
install(DIRECTORY ${CMAKE_BINARY_DIR}/sfx/ DESTINATION \${vorplex_sharedir}/sfx
        FILES_MATCHING PATTERN "*.wav")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vorplex.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VORPLEX_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VORPLEX_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vorplex.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${VORPLEX_APPSTREAM_ID}.metainfo.xml)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${VORPLEX_CHANGELOG_GZ}
              ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${VORPLEX_DOCDIR})

# cpack -G DEB: vorplex_<version>_<arch>.deb, installed under /usr (so in the games layout).
# The version is the project's; the dependencies are read off the program by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME vorplex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vorplex developers")
set(CPACK_PACKAGE_CONTACT "The Vorplex developers <vorplex@vorplex.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling saucer rescue game in vector polygons")
set(CPACK_PACKAGE_DESCRIPTION
"Fly a saucer over a strip of enemy land, blast the prisons' doors open, let
the people walk up your ramp and fly them to the home base, where its beam
lifts them to safety, while a tank, a chopper, jets, gun emplacements and
SAM sites fight back. Every picture is drawn at run time in flat-filled
vector polygons. Four difficulties, each with its own high-score table.")
set(CPACK_GENERATOR DEB)
# The install runs with DESTDIR and the real prefix, so that the layout above sees /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${VORPLEX_GAMES_PREFIX})
set(CPACK_PACKAGING_INSTALL_PREFIX ${VORPLEX_GAMES_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
