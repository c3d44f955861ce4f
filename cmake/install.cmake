# What `cmake --install` puts under the prefix (freedesktop layout) and the
# Debian package `cpack -G DEB` makes of it:
#   bin/                  configurator, configurator-cli, device_updater
#                         (the configurator starts the updater beside it)
#   share/velmor-configurator/LANGUAGE/   the language files shipped with
#                         the program, read until the user adds their own
#   share/applications/   a .desktop file per windowed program
#   share/icons/hicolor/scalable/apps/    their icons
# An installed program's folder is not writable: projects, firmware images
# and settings go to the user's XDG folders (see README).
include(GNUInstallDirs)

install(TARGETS configurator configurator-cli device_updater
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# English.lng from the built-in texts, beside the programs of the build tree
# (a portable copy) and in the install.
set(VELMOR_ENGLISH_LNG ${CMAKE_BINARY_DIR}/LANGUAGE/English.lng)
add_custom_command(TARGET configurator-cli POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:configurator-cli> language-file ${VELMOR_ENGLISH_LNG}
  COMMENT "Writing LANGUAGE/English.lng"
  VERBATIM)
install(FILES ${VELMOR_ENGLISH_LNG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/velmor-configurator/LANGUAGE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/velmor-configurator.desktop
              ${CMAKE_SOURCE_DIR}/packaging/velmor-device-updater.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/velmor-configurator.svg
              ${CMAKE_SOURCE_DIR}/packaging/icons/velmor-device-updater.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME "velmor-configurator")
set(CPACK_PACKAGE_VENDOR "Velmor")
set(CPACK_PACKAGE_VERSION "1.0.0")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Configurator and updater for Velmor industrial protocol gateways")
set(CPACK_PACKAGE_CONTACT "Velmor <support@velmor.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
# The libraries come from dpkg-shlibdeps (Qt's xcb window-system plugin
# comes with libqt6gui6; the updater's TLS is OpenSSL's libssl); the desktop
# integration plugins are not linked by anything, so they are recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins")
include(CPack)
