# Where an installed game lives: the programs in bin (games in the Debian package), everything
# they read in share/hourfall (hand-made files laid over the generated ones, as the build tree's
# search order has it), a desktop entry with its icon, a man page per program, and the
# package's copyright and changelog. scripts/package builds the .deb from this.

include(GNUInstallDirs)

# Debian keeps games' programs in /usr/games; the programs find share/hourfall from either.
set(HF_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING "where the programs are installed, under the prefix")
set(hf_programs hourfall hourfall-save hourfall-sim hourfall-bot hourfall-giftcode)
install(TARGETS ${hf_programs} RUNTIME DESTINATION ${HF_INSTALL_BINDIR})

set(HF_SHARE "${CMAKE_INSTALL_DATADIR}/hourfall")
# .generated/ holds the generators' lists of what they wrote: build bookkeeping, not game data.
install(DIRECTORY "${HF_GENERATED_RESOURCES}/" DESTINATION "${HF_SHARE}" PATTERN ".generated" EXCLUDE)
# The translations go compiled (the .mo above), not as their sources.
install(DIRECTORY "${HF_SOURCE_RESOURCES}/" DESTINATION "${HF_SHARE}" PATTERN "README.md" EXCLUDE
  PATTERN "*.po" EXCLUDE PATTERN "*.pot" EXCLUDE)

install(FILES "${CMAKE_SOURCE_DIR}/dist/hourfall.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${HF_GENERATED_RESOURCES}/图片/应用图标.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps" RENAME hourfall.png)

# Debian wants man pages and changelogs compressed, without a time stamp in the gzip header.
find_program(HF_GZIP gzip REQUIRED)
set(hf_gz "")
function(hf_gzip source gz)
  add_custom_command(
    OUTPUT "${gz}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/dist"
    COMMAND sh -c "${HF_GZIP} -9nc '${source}' > '${gz}'"
    DEPENDS "${source}"
    VERBATIM)
  set(hf_gz ${hf_gz} "${gz}" PARENT_SCOPE)
endfunction()
foreach(program ${hf_programs})
  hf_gzip("${CMAKE_SOURCE_DIR}/dist/${program}.6" "${CMAKE_BINARY_DIR}/dist/${program}.6.gz")
  install(FILES "${CMAKE_BINARY_DIR}/dist/${program}.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
endforeach()
hf_gzip("${CMAKE_SOURCE_DIR}/dist/changelog" "${CMAKE_BINARY_DIR}/dist/changelog.gz")
add_custom_target(man ALL DEPENDS ${hf_gz})
install(FILES "${CMAKE_BINARY_DIR}/dist/changelog.gz" "${CMAKE_SOURCE_DIR}/dist/copyright"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_PACKAGE_NAME hourfall)
set(CPACK_PACKAGE_VENDOR "hourfall")
set(CPACK_PACKAGE_CONTACT "hourfall developers <dev@hourfall.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "zombie-survival game of cards, panels and hours")
# One string: a CMake list would join its parts with ";" into the control file.
set(CPACK_PACKAGE_DESCRIPTION
    "A single-player survival game after a zombie outbreak, played in portrait
through cards, panels and buttons: search buildings floor by floor, build up a
home, trade with other survivors and fight short battles. Every action costs
hours, and every hour costs food, water and strength.
.
Comes with its tools: hourfall-save looks into save files, hourfall-sim and
hourfall-bot play the rules and the screens headless, and hourfall-giftcode
prints the digests gift codes are stored as.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries from what the programs link (dpkg-shlibdeps); the font the game draws its
# text with (and Lato, for English) is looked up through fontconfig at run time, so it is named
# by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, fonts-lato")
set(CPACK_STRIP_FILES ON)
include(CPack)
