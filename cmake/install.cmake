# Where an installed game lives: the programs in bin, everything they read in share/hourfall
# (hand-made files laid over the generated ones, as the build tree's search order has it), a
# desktop entry with its icon, and the man page. `cpack -G DEB` in a release build packs that
# under /usr.

include(GNUInstallDirs)

install(TARGETS hourfall hourfall-save hourfall-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(HF_SHARE "${CMAKE_INSTALL_DATADIR}/hourfall")
install(DIRECTORY "${HF_GENERATED_RESOURCES}/" DESTINATION "${HF_SHARE}")
install(DIRECTORY "${HF_SOURCE_RESOURCES}/" DESTINATION "${HF_SHARE}" PATTERN "README.md" EXCLUDE)

install(FILES "${CMAKE_SOURCE_DIR}/dist/hourfall.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${HF_GENERATED_RESOURCES}/图片/应用图标.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps" RENAME hourfall.png)

# Debian wants man pages compressed, without a time stamp in the gzip header.
find_program(HF_GZIP gzip REQUIRED)
set(man_gz "${CMAKE_BINARY_DIR}/dist/hourfall.6.gz")
add_custom_command(
  OUTPUT "${man_gz}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/dist"
  COMMAND sh -c "${HF_GZIP} -9nc '${CMAKE_SOURCE_DIR}/dist/hourfall.6' > '${man_gz}'"
  DEPENDS "${CMAKE_SOURCE_DIR}/dist/hourfall.6"
  VERBATIM)
add_custom_target(man ALL DEPENDS "${man_gz}")
install(FILES "${man_gz}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

set(CPACK_PACKAGE_NAME hourfall)
set(CPACK_PACKAGE_VENDOR "hourfall")
set(CPACK_PACKAGE_CONTACT "hourfall developers <dev@hourfall.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "zombie-survival game of cards, panels and hours")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-player survival game after a zombie outbreak, played in portrait through cards,\n"
    "panels and buttons: search buildings floor by floor, build up a home, trade with other\n"
    "survivors and fight short auto-battles.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries from what the programs link (dpkg-shlibdeps); the font the game draws its
# text with is looked up through fontconfig at run time, so it is named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_STRIP_FILES ON)
include(CPack)
