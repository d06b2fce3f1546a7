# The Debian package: both programs in bin (the help pages are compiled into them), a menu entry
# and an icon for each, and the AppStream metadata that software centres show.
# `cmake --build build --target package` builds it into build/.

set(PONTREC_APP_ID "example.pontrec.Pontrec" CACHE STRING
    "AppStream and desktop id of the recorder (reverse domain of the home page)")
set(PONTREC_BROWSE_ID "example.pontrec.Tabulo" CACHE STRING "Desktop id of the browse tool")
set(PONTREC_RELEASE_DATE "2026-12-16" CACHE STRING "Date of this version in the metadata")
set(PONTREC_MAINTAINER "Pontrec-Rodo <info@pontrec.example>" CACHE STRING
    "Maintainer field of the Debian package")

include(GNUInstallDirs)
set(_pkg ${CMAKE_CURRENT_LIST_DIR})
configure_file(${_pkg}/example.pontrec.Pontrec.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/packaging/${PONTREC_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${PONTREC_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_pkg}/example.pontrec.Pontrec.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${PONTREC_APP_ID}.desktop)
install(FILES ${_pkg}/example.pontrec.Pontrec.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${PONTREC_APP_ID}.svg)
if(TARGET Tabulo)
    install(FILES ${_pkg}/example.pontrec.Tabulo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${PONTREC_BROWSE_ID}.desktop)
    install(FILES ${_pkg}/example.pontrec.Tabulo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${PONTREC_BROWSE_ID}.svg)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pontrec)
set(CPACK_PACKAGE_VENDOR "Pontrec-Rodo")
set(CPACK_PACKAGE_CONTACT "${PONTREC_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "time recorder with an in/out board, and its time card browse tool")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pontrec (ポントレック) records clock-in and clock-out times for a small workplace:
every employee presses their own key on the shared PC, and the in/out board shows who
is in. Tabulo (縦覧) shows a month of every time card and copies times to the clipboard.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PONTREC_HOMEPAGE}")
# dpkg-shlibdeps adds every library the programs link (Qt, libsodium, X11, ...) with its
# version; declared by hand are what the programs need whether or not it is linked yet: Qt's
# multimedia for the punch sounds (in the sound module, which dpkg-shlibdeps reads as well),
# libzip for the backups, and the IPA fonts that stand in for the fonts the data name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6multimedia6 (>= 6.4), libzip4, fonts-ipafont")
set(CPACK_STRIP_FILES ON)
include(CPack)
