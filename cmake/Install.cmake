# `cmake --install`: the program in bin/, its assets in share/snowcrowd/ (where it looks first after
# $SNOW_ASSETS_DIR), and what a desktop needs to list it: entry, icons, metainfo and manual page.
set(SNOW_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/snowcrowd)
set(pack ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS snowcrowd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${SNOW_INSTALL_ASSETS_DIR})
install(FILES packaging/snowcrowd.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pack}/${SNOW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${pack}/icons/snowcrowd-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME snowcrowd.png)
endforeach()
install(FILES ${pack}/icons/snowcrowd.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
if(SNOW_MANPAGE)
  install(FILES ${SNOW_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
install(FILES packaging/copyright ${pack}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
