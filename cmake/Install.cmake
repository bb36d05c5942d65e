# SPDX-License-Identifier: MIT
# The installed game: `cmake --install build/release --prefix P` gives
#   P/games/hushrun, P/games/hushrun-levels       the game and the level tool (section games)
#   P/share/hushrun/                              the content, found from the program's folder
#   P/share/applications/hushrun.desktop          the launcher entry
#   P/share/metainfo/hushrun.metainfo.xml         what software centres show of it
#   P/share/icons/hicolor/{16x16..512x512,scalable}/apps/   its icon, drawn by hushrun-icon
#   P/share/man/man6/*.6.gz                       the manual pages
#   P/share/doc/hushrun/                          copyright, changelog, README, its pages (docs/),
#                                                 the content format
# The places are fixed rather than taken from GNUInstallDirs: the game looks for its content
# at ../share/hushrun from its own folder, so the two must not drift apart.
set(HR_INSTALL_CONTENT share/hushrun)
set(HR_INSTALL_PROGRAMS games)
set(HR_ICON_SIZES 16 22 24 32 48 64 128 256 512)

install(TARGETS hushrun hushrun-levels RUNTIME DESTINATION ${HR_INSTALL_PROGRAMS})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${HR_INSTALL_CONTENT}
        PATTERN README.md EXCLUDE)

# The launcher entry starts the program where this install puts it, whatever the prefix.
install(CODE "configure_file(\"${PROJECT_SOURCE_DIR}/packaging/hushrun.desktop.in\"
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/hushrun.desktop\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/hushrun.desktop\")")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/hushrun.metainfo.xml DESTINATION share/metainfo)

# Every size a desktop asks for, and the scalable drawing, from the project's own icon tool.
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icons)
foreach(size IN LISTS HR_ICON_SIZES)
  set(icon ${icon_dir}/${size}x${size}/apps/hushrun.png)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/${size}x${size}/apps
                     COMMAND hushrun-icon --size ${size} --out ${icon} > /dev/null
                     DEPENDS hushrun-icon VERBATIM)
  list(APPEND icons ${icon})
endforeach()
add_custom_command(OUTPUT ${icon_dir}/scalable/apps/hushrun.svg
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/scalable/apps
                   COMMAND hushrun-icon --out ${icon_dir}/scalable/apps/hushrun.svg > /dev/null
                   DEPENDS hushrun-icon VERBATIM)
list(APPEND icons ${icon_dir}/scalable/apps/hushrun.svg)

# Manual pages and the changelog compressed as Debian keeps them: gzip -9, without a name or time
# in the header, so that the same source gives the same bytes.
set(docs_dir ${CMAKE_BINARY_DIR}/docs)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${docs_dir}/changelog @ONLY)
set(compressed)
foreach(source ${PROJECT_SOURCE_DIR}/packaging/hushrun.6 ${PROJECT_SOURCE_DIR}/packaging/hushrun-levels.6
               ${docs_dir}/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${docs_dir}/${name}.gz
                     COMMAND gzip -9nc ${source} > ${docs_dir}/${name}.gz
                     DEPENDS ${source} VERBATIM)
  list(APPEND compressed ${docs_dir}/${name}.gz)
endforeach()
add_custom_target(hr_install_files ALL DEPENDS ${icons} ${compressed})

install(DIRECTORY ${icon_dir}/ DESTINATION share/icons/hicolor)
install(FILES ${docs_dir}/hushrun.6.gz ${docs_dir}/hushrun-levels.6.gz DESTINATION share/man/man6)
install(FILES ${docs_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION share/doc/hushrun)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/hushrun)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION share/doc/hushrun/docs)
install(FILES ${PROJECT_SOURCE_DIR}/resources/README.md DESTINATION share/doc/hushrun
        RENAME content-format.md)

include(cmake/Package.cmake)
