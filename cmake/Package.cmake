# The Debian package, made by CPack (scripts/package). Its dependencies are those of the
# programs and libraries, as dpkg-shlibdeps finds them, and the packages they load at run time
# without linking to them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ZEPRA_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_CONTACT "Zepra R212 <r212@zepra.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "production sample control report (R212) of the plant suite")
# The extended description, in lines Debian's tools show as they are.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Report R212 of the plant's production-management suite lists the pre-labels\n"
       "drawn as samples on a production line in a range of dates, by separation lot,\n"
       "with weights, collection records and input-lot boxes.\n"
       "\n"
       "zepra-host opens the report window as the suite's host program does.\n"
       "zepra-report makes the same report as PDF, workbook or print without a\n"
       "window, for scheduled runs; a systemd timer for it is installed disabled.\n"
       "suite-db-create makes a database with a demo plant, for trials.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded without linking: Qt's platform plugins (the window, or off screen for zepra-report),
# the fonts the report's Arial and Times stand for, Qt's own texts in Portuguese and Spanish.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The plant's ODBC driver for its Oracle server comes from Oracle, not Debian.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "unixodbc")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
# The settings a plant fills in are never overwritten by an upgrade.
file(WRITE ${CMAKE_BINARY_DIR}/packaging/conffiles "${ZEPRA_SETTINGS_FILE}\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
