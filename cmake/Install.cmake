# SPDX-License-Identifier: MIT
# The installed game: `cmake --install build/release --prefix P` gives
#   P/bin/hushrun, P/bin/hushrun-levels         the game and the level tool
#   P/share/hushrun/                            the content, found from the program's folder
#   P/share/applications/hushrun.desktop        the launcher entry
#   P/share/icons/hicolor/256x256/apps/         its icon
#   P/share/man/man6/                           the manual pages
#   P/share/doc/hushrun/                        the README, its pages (docs/) and the content format
# The places are fixed rather than taken from GNUInstallDirs: the game looks for its content
# at ../share/hushrun from its own folder, so the two must not drift apart.
set(HR_INSTALL_CONTENT share/hushrun)

install(TARGETS hushrun hushrun-levels RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${HR_INSTALL_CONTENT}
        PATTERN README.md EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/hushrun.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/Texture/AppIcon.png
        DESTINATION share/icons/hicolor/256x256/apps RENAME hushrun.png)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/hushrun.6 ${PROJECT_SOURCE_DIR}/packaging/hushrun-levels.6
        DESTINATION share/man/man6)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/hushrun)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION share/doc/hushrun/docs)
install(FILES ${PROJECT_SOURCE_DIR}/resources/README.md DESTINATION share/doc/hushrun
        RENAME content-format.md)

include(cmake/Package.cmake)
