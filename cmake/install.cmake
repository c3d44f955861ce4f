# What `cmake --install` puts under the prefix (freedesktop layout) and the
# Debian package `cpack -G DEB` makes of it:
#   bin/                  configurator, configurator-cli, device_updater
#                         (the configurator starts the updater beside it)
#   share/velmor-configurator/LANGUAGE/   the language files shipped with
#                         the program, read until the user adds their own
#   share/applications/   a .desktop file per windowed program
#   share/icons/hicolor/scalable/apps/    their icons
#   share/man/man1/       manual pages of the three programs (the command
#                         line's made from its own help, every command)
#   share/doc/velmor-configurator/   copyright and changelog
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
# Manual pages and the changelog, compressed as Debian wants them; remade
# whenever configurator-cli is linked (its help is the command line's page).
find_program(VELMOR_GZIP gzip REQUIRED)
set(VELMOR_MAN_DIR ${CMAKE_BINARY_DIR}/man)
add_custom_command(TARGET configurator-cli POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
          ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:configurator-cli>
          -DSOURCE=${CMAKE_SOURCE_DIR}/packaging -DOUT=${VELMOR_MAN_DIR} -DGZIP=${VELMOR_GZIP}
          -P ${CMAKE_SOURCE_DIR}/cmake/man_pages.cmake
  COMMENT "Writing the manual pages"
  VERBATIM)
install(FILES ${VELMOR_MAN_DIR}/configurator.1.gz ${VELMOR_MAN_DIR}/configurator-cli.1.gz
              ${VELMOR_MAN_DIR}/device_updater.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${VELMOR_MAN_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmor-configurator)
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
# The extended description: CPack puts the summary first and indents the
# rest as Debian's control file wants.
set(CPACK_PACKAGE_DESCRIPTION
    "Velmor protocol gateways join a field network (PROFINET, BACnet, Modbus
TCP) to MQTT or HTTP/REST. This package holds the tools to set them up:

configurator edits a gateway's configuration project (communication
parameters, MQTT broker users and topics, REST rules, field-protocol access
tables, the PROFINET network) and updates the device; configurator-cli does
the same without a display, for scripts and CI; device_updater sends
firmware and configuration files to a gateway over HTTPS.")
# The programs are stripped; their debugging information is not shipped.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
# The libraries come from dpkg-shlibdeps (Qt's xcb window-system plugin
# comes with libqt6gui6; the updater's TLS is OpenSSL's libssl); the desktop
# integration plugins are not linked by anything, so they are recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins")
include(CPack)
