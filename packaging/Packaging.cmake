# The Debian package: both programs in bin (the help pages are compiled into them), a menu entry
# and an icon for each, and the AppStream metadata that software centres show.
# `cmake --build build --target package` builds it into build/.

set(PONTREC_APP_ID "io.github.pontrec.Pontrec" CACHE STRING "AppStream and desktop id of the recorder")
set(PONTREC_BROWSE_ID "io.github.pontrec.Tabulo" CACHE STRING "Desktop id of the browse tool")
set(PONTREC_RELEASE_DATE "2026-12-16" CACHE STRING "Date of this version in the metadata")
set(PONTREC_MAINTAINER "Pontrec-Rodo <info@pontrec.example>" CACHE STRING
    "Maintainer field of the Debian package")

include(GNUInstallDirs)
set(_pkg ${CMAKE_CURRENT_LIST_DIR})
configure_file(${_pkg}/io.github.pontrec.Pontrec.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/packaging/${PONTREC_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${PONTREC_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_pkg}/io.github.pontrec.Pontrec.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${PONTREC_APP_ID}.desktop)
install(FILES ${_pkg}/io.github.pontrec.Pontrec.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${PONTREC_APP_ID}.svg)
if(TARGET Tabulo)
    install(FILES ${_pkg}/io.github.pontrec.Tabulo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${PONTREC_BROWSE_ID}.desktop)
    install(FILES ${_pkg}/io.github.pontrec.Tabulo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${PONTREC_BROWSE_ID}.svg)
endif()

# What lintian notes of the package and is answered in packaging/lintian-overrides.
install(FILES ${_pkg}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME pontrec)

# The licence of the code, where Debian looks for it.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pontrec RENAME copyright)

# The Debian changelog (of a native package: changelog.gz) and a manual page per program,
# compressed as Debian ships them (gzip -9n: no name, no time stamp, so the bytes stay the same).
set(_gz_inputs ${_pkg}/changelog ${_pkg}/man/Pontrec.1)
if(TARGET Tabulo)
    list(APPEND _gz_inputs ${_pkg}/man/Tabulo.1)
endif()
set(_gz_outputs)
foreach(_in IN LISTS _gz_inputs)
    get_filename_component(_name ${_in} NAME)
    set(_out ${CMAKE_BINARY_DIR}/packaging/${_name}.gz)
    add_custom_command(OUTPUT ${_out}
        COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${_in} ${_out}
        DEPENDS ${_in} VERBATIM)
    list(APPEND _gz_outputs ${_out})
endforeach()
add_custom_target(pontrec_package_docs ALL DEPENDS ${_gz_outputs})
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pontrec)
install(FILES ${CMAKE_BINARY_DIR}/packaging/Pontrec.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET Tabulo)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/Tabulo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pontrec)
set(CPACK_PACKAGE_VENDOR "Pontrec-Rodo")
set(CPACK_PACKAGE_CONTACT "${PONTREC_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "time recorder with an in/out board, and its time card browse tool")
# Lines of the extended description stay under 80 characters, as Debian's tools show them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pontrec (ポントレック) records clock-in and clock-out times for a small
workplace: every employee presses their own key on the shared PC, and the
in/out board shows who is in. Tabulo (縦覧) shows a month of every time
card and copies times to the clipboard.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PONTREC_HOMEPAGE}")
# dpkg-shlibdeps adds every library the programs and their modules link (Qt with its
# multimedia, libsodium, libzip, X11, ...) with its version. Declared by hand is only what no
# program links, so that the Depends field names each package once: the IPA fonts that stand in
# for the fonts the data name, the Noto CJK fonts behind them for the rarer name characters, and
# Qt's own Japanese texts for the standard dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont, fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
# Stripped, the programs and modules still carry the compiler's notes (.comment): taken out
# once everything is installed (this file is read after the programs' and modules' rules).
install(CODE "set(PONTREC_OBJCOPY \"${CMAKE_OBJCOPY}\")
set(PONTREC_STRIPPED_DIRS \"${CMAKE_INSTALL_BINDIR};${PONTREC_MODULE_INSTALL_DIR}\")")
install(SCRIPT ${_pkg}/RemoveCommentSection.cmake)
include(CPack)
