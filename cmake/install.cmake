# Installing the game: `cmake --install BUILD --prefix PREFIX [--strip]` puts the program, its data,
# its font, a desktop entry, AppStream metadata and icons in the usual places under PREFIX; the
# installed game finds its data and font from its own place (PREFIX/bin/../share/realmwave).
# `cpack -G DEB` (in the build folder) makes a Debian package of the same.
include(GNUInstallDirs)

set(RW_APP_ID "org.realmwave.Realmwave")
set(RW_SHARE_DIR "${CMAKE_INSTALL_DATADIR}/realmwave")

# The font ships with the game, so text looks the same on every machine. It comes from Debian's
# fonts-dejavu-core at build time (nothing binary is kept in the repository), with its licence.
find_file(RW_FONT_FILE DejaVuSans.ttf
          PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/local/share/fonts
          NO_DEFAULT_PATH)
find_file(RW_FONT_LICENCE copyright PATHS /usr/share/doc/fonts-dejavu-core NO_DEFAULT_PATH)
if(NOT RW_FONT_FILE)
  message(FATAL_ERROR "DejaVuSans.ttf not found: install the package fonts-dejavu-core (scripts/setup.sh does)")
endif()
# The build folder's game reads the same copy (build/<preset>/fonts/).
configure_file(${RW_FONT_FILE} ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf COPYONLY)
if(RW_FONT_LICENCE)
  configure_file(${RW_FONT_LICENCE} ${CMAKE_BINARY_DIR}/fonts/LICENSE-DejaVu.txt COPYONLY)
endif()

# The desktop's icons, drawn from the window icon's art recipe at the usual hicolor sizes.
set(RW_ICON_SIZES 16 32 48 64 128 256)
set(RW_ICON_FILES)
foreach(size IN LISTS RW_ICON_SIZES)
  set(out ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${RW_APP_ID}.png)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND realmwave-art --game-data ${CMAKE_SOURCE_DIR}/data --icon app/icon ${size} ${out}
    DEPENDS realmwave-art ${CMAKE_SOURCE_DIR}/data/art/app.json
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND RW_ICON_FILES ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(rw_icons ALL DEPENDS ${RW_ICON_FILES})

configure_file(${CMAKE_SOURCE_DIR}/packaging/realmwave.desktop.in
               ${CMAKE_BINARY_DIR}/packaging/${RW_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/realmwave.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${RW_APP_ID}.metainfo.xml @ONLY)

install(TARGETS realmwave RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${RW_SHARE_DIR}/data
        FILES_MATCHING PATTERN "*.json" PATTERN "*.txt")
install(FILES ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf DESTINATION ${RW_SHARE_DIR}/fonts)
if(RW_FONT_LICENCE)
  install(FILES ${CMAKE_BINARY_DIR}/fonts/LICENSE-DejaVu.txt DESTINATION ${RW_SHARE_DIR}/fonts)
endif()
install(FILES ${CMAKE_BINARY_DIR}/packaging/${RW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${RW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME realmwave)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${RW_CONTACT_ADDRESS}")
set(CPACK_PACKAGE_VENDOR "Realmwave")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D side-view action game: fight waves of enemies, grow stronger in the village")
set(CPACK_PACKAGE_DESCRIPTION
    "A hero fights waves of enemies that come from both edges of the field, in realms of ten waves where the tenth is a boss. Gold from the fights buys training, gear, potions and skill slots in the village; a story is told in English and Portuguese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages, found from the program itself by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://realmwave.example.org")
include(CPack)
