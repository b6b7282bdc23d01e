# What a Debian package of Quelvaro installs, and the package itself (CPack):
# ./run package writes build-package/quelvaro_<version>_<arch>.deb.
#
#   /usr/bin/quelvaro            starts the program in the user's folder (demo on first start)
#   /usr/bin/quelvaro-cli        the command line, as built
#   /usr/lib/quelvaro/quelvaro   the program itself (the libdir GNUInstallDirs gives)
#   /usr/share/quelvaro/         FReports, ActualDB, config.ini (the demo's settings)
#   the desktop entry, the icon, and the manual page of quelvaro-cli
include(GNUInstallDirs)

# The starter finds the program and the shared files from where it is installed.
set(QUELVARO_LIBDIR "${CMAKE_INSTALL_LIBDIR}/quelvaro")
configure_file(${PROJECT_SOURCE_DIR}/packaging/quelvaro.in ${PROJECT_BINARY_DIR}/packaging/quelvaro
               @ONLY)

install(TARGETS quelvaro RUNTIME DESTINATION ${QUELVARO_LIBDIR})
install(TARGETS quelvaro-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/quelvaro DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/FReports ${PROJECT_SOURCE_DIR}/ActualDB
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quelvaro)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/config.ini
              ${PROJECT_SOURCE_DIR}/resources/FormatoMail.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/quelvaro)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quelvaro.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/quelvaro.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page, written from quelvaro-cli --help after each build of it.
set(manual ${PROJECT_BINARY_DIR}/packaging/quelvaro-cli.1)
add_custom_command(
  OUTPUT ${manual}.gz
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:quelvaro-cli> -DOUT=${manual}
          -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/PaginaManual.cmake
  COMMAND gzip -9nf ${manual}
  DEPENDS quelvaro-cli ${PROJECT_SOURCE_DIR}/cmake/PaginaManual.cmake
  COMMENT "Manual page of quelvaro-cli"
  VERBATIM)
add_custom_target(quelvaro-cli-manual ALL DEPENDS ${manual}.gz)
install(FILES ${manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelvaro)
set(CPACK_PACKAGE_VENDOR "Quelvaro")
set(CPACK_PACKAGE_CONTACT "Quelvaro <soporte@quelvaro.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "payroll and HR reports, receipts and CFDI files from a payroll database")
set(CPACK_PACKAGE_DESCRIPTION
    "Quelvaro lets payroll staff consult the payroll and HR data a payroll system keeps in a\n\
Microsoft SQL Server database: report folders to preview, print and write to PDF,\n\
spreadsheets, payroll receipts mailed with their CFDI files. quelvaro-cli runs every\n\
folder's actions from the command line. A demo database is generated on first start.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the binaries load without linking it: the platform, image and SQL plugins,
# the SQL Server driver, and the fonts the reports are laid out with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6svg6, libqt6sql6-sqlite, libqt6sql6-odbc, tdsodbc, unixodbc, fonts-dejavu-core, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "poppler-utils, qt6-translations-l10n, xdg-utils")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
include(CPack)
