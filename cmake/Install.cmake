# What a user runs, installed as a Debian program: the programs in bin, the module and the
# project's shared libraries in the package's own library folder, found through a runpath
# relative to the programs (so an unpacked package runs wherever it lies, with no
# LD_LIBRARY_PATH), the data in share/zepra, the settings example in /etc/zepra, the manual
# pages, a desktop entry for the host and the nightly report's systemd units.
set(ZEPRA_PACKAGE_NAME zepra-r212)
set(zepra_programs zepra_host zepra_report suite_db_create)
set(zepra_libraries r212 platform_db platform_report platform_ui platform_i18n)

set_target_properties(${zepra_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${ZEPRA_LIBDIR_FROM_BINDIR}")
set_target_properties(${zepra_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${zepra_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${zepra_libraries} LIBRARY DESTINATION ${ZEPRA_INSTALL_LIBDIR} NAMELINK_SKIP)

# The demo's settings: the desktop entry's demo and the trials of suite-db-create log in with them.
install(FILES config/demo.ini DESTINATION ${ZEPRA_INSTALL_DATADIR})
# The plant's settings, an example to fill in; a conffile of the package (cmake/Package.cmake).
# It will hold passwords: root alone reads it; the nightly service gets it as a credential.
set(ZEPRA_SETTINGS_FILE ${CMAKE_INSTALL_FULL_SYSCONFDIR}/zepra/zepra.ini)
install(FILES config/zepra.ini DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/zepra PERMISSIONS OWNER_READ OWNER_WRITE)
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${ZEPRA_PACKAGE_NAME})

set(ZEPRA_BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
set(ZEPRA_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/zepra)
configure_file(packaging/zepra-host.desktop.in packaging/zepra-host.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/zepra-host.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The nightly report as systemd units, installed disabled: `systemctl enable --now
# zepra-report-nightly@1.timer` runs it for line 1.
pkg_get_variable(ZEPRA_SYSTEMD_UNITDIR systemd systemdsystemunitdir)
if(NOT ZEPRA_SYSTEMD_UNITDIR)
  set(ZEPRA_SYSTEMD_UNITDIR /lib/systemd/system)
endif()
configure_file(packaging/zepra-report-nightly@.service.in packaging/zepra-report-nightly@.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/zepra-report-nightly@.service packaging/zepra-report-nightly@.timer
        DESTINATION ${ZEPRA_SYSTEMD_UNITDIR})

# Debian's documents: the copyright and the changelog, compressed as policy asks.
set(zepra_docdir ${CMAKE_INSTALL_DATADIR}/doc/${ZEPRA_PACKAGE_NAME})
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/
                   COMMAND gzip -9n -f ${CMAKE_BINARY_DIR}/packaging/changelog
                   DEPENDS packaging/changelog VERBATIM)
add_custom_target(zepra_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${zepra_docdir})

# Manual pages written by help2man from each program's own --help and --version, at every
# build of the program: what the manual lists is what the program takes. The included file
# adds only what --help does not say (the one-line name, files, examples, see also); the name
# is there and not in --name, whose letters help2man would encode twice. help2man reads the help
# in the locale it is given (C would turn the Portuguese letters into '?').
find_program(ZEPRA_HELP2MAN help2man)
if(ZEPRA_HELP2MAN AND NOT ZEPRA_SANITIZE)
  set(zepra_pages "")
  foreach(entry "zepra_host|zepra-host" "zepra_report|zepra-report" "suite_db_create|suite-db-create")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 target)
    list(GET entry 1 program)
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    add_custom_command(OUTPUT ${page} ${page}.gz
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                       COMMAND ${ZEPRA_HELP2MAN} --no-info --locale=C.UTF-8 --section=1
                               "--source=Zepra ${PROJECT_VERSION}" "--manual=Zepra R212"
                               --include=${CMAKE_SOURCE_DIR}/packaging/man/${program}.h2m
                               --output=${page} $<TARGET_FILE:${target}>
                       COMMAND gzip -9n -k -f ${page}
                       DEPENDS ${target} packaging/man/${program}.h2m
                       VERBATIM)
    list(APPEND zepra_pages ${page}.gz)
  endforeach()
  add_custom_target(zepra_manpages ALL DEPENDS ${zepra_pages})
  install(FILES ${zepra_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
