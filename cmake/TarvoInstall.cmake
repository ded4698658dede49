# What `cmake --install` puts where (GNU layout under the prefix), and the
# Debian package `cpack -G DEB` builds from the same install.
include(GNUInstallDirs)

set(_pkg ${PROJECT_SOURCE_DIR}/packaging)
set(_programs tarvo-sim)
if(TARGET tarvo-max)
    list(APPEND _programs tarvo-max)
endif()
if(TARGET tarvo-cli)
    list(APPEND _programs tarvo-cli)
endif()
install(TARGETS ${_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages: the window program's is written; the simulator's is made
# from its --help text so that it never lists options it no longer has;
# the command-line tool brings its own.
set(_man ${CMAKE_CURRENT_BINARY_DIR}/man)
add_custom_command(OUTPUT ${_man}/tarvo-sim.1
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:tarvo-sim> -DOUTPUT=${_man}/tarvo-sim.1
            -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/HelpToMan.cmake
    DEPENDS tarvo-sim ${PROJECT_SOURCE_DIR}/cmake/HelpToMan.cmake
    COMMENT "Manual page of tarvo-sim from its --help")
add_custom_target(tarvo_man_pages ALL DEPENDS ${_man}/tarvo-sim.1)
install(FILES ${_man}/tarvo-sim.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET tarvo-max)
    install(FILES ${_pkg}/man/tarvo-max.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(TARGET tarvo-cli)
    # Written beside the command-line tool's sources (or with the other pages).
    file(GLOB _cliMan ${PROJECT_SOURCE_DIR}/src/cli/tarvo-cli.1 ${PROJECT_SOURCE_DIR}/src/cli/*/tarvo-cli.1
         ${_pkg}/man/tarvo-cli.1 ${PROJECT_SOURCE_DIR}/docs/tarvo-cli.1 ${PROJECT_SOURCE_DIR}/docs/*/tarvo-cli.1)
    if(_cliMan)
        list(GET _cliMan 0 _cliMan)
        install(FILES ${_cliMan} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
endif()

# The menu entry, its icon and the software-centre description.
if(TARGET tarvo-max)
    install(FILES ${_pkg}/${TARVO_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${_pkg}/tarvo-max.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${TARVO_DESKTOP_ID}.svg)
    install(FILES ${_pkg}/${TARVO_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvo-max)

# The Debian package. Library dependencies are computed by dpkg-shlibdeps;
# what the programs load at run time without linking it is named here:
# Qt's X11 platform plug-in and Qt's Chinese translations.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvo-max)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TARVO")
set(CPACK_PACKAGE_CONTACT "TARVO-MAX maintainers <tarvo-max@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Configuration and test tool for TARVO 740-742 analog input modules")
set(CPACK_PACKAGE_DESCRIPTION
    "A Modbus RTU master over a serial converter that identifies, unlocks, reads and\n\
writes the parameters of TARVO 740-742 eight-channel analog input modules, shows\n\
their live values and waveform, copies channel settings and calibrates channels.\n\
Includes tarvo-sim, a simulated module on a pseudo-terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xvfb")
# Debug information stays in the build; gzip keeps packing quick.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
