# `cmake --install` lays the game out as it runs from a build: both programs with their resources in one folder of
# their own, the launcher beside them, and a command, a desktop entry and an icon in the usual places.
include(GNUInstallDirs)
set(game_folder ${CMAKE_INSTALL_LIBDIR}/drunvald)

install(TARGETS drunvald drunvald-standin RUNTIME DESTINATION ${game_folder})
install(PROGRAMS scripts/launch DESTINATION ${game_folder})
# The resource folder may be a link to another build's; its contents are what is installed.
install(DIRECTORY ${DRUNVALD_ASSETS}/ DESTINATION ${game_folder}/assets)
install(CODE "
    file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
    file(CREATE_LINK ../${game_folder}/launch \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/drunvald
         SYMBOLIC)")
install(FILES desktop/drunvald.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DRUNVALD_ASSETS}/images/logo/logo2.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME drunvald.png)
