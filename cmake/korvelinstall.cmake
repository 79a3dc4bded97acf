# What a desktop installation holds besides the programs: the help, the desktop entry, the
# MEM file type, the icons, the AppStream metainfo, man pages written from the programs' own
# help, and bash completion. CPack turns the installation into a Debian package
# (korvel.sh package).
include(GNUInstallDirs)

install(TARGETS korvel korvel-cli korvel-scanner-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The help is found next to bin/ as share/korvel/help.
install(DIRECTORY share/help DESTINATION ${CMAKE_INSTALL_DATADIR}/korvel)
install(FILES share/applications/korvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES share/mime/korvel-mem.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES share/icons/korvel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY share/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES share/bash-completion/korvel-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# AppStream metainfo. The screenshots are published with the project's web pages; their
# sizes are read from the files here.
set(KORVEL_SCREENSHOT_URL "https://korvel.example.org/screenshots" CACHE STRING
    "Where the screenshots the AppStream metainfo names are published")
file(GLOB _shots CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/share/screenshots/*.png)
foreach(_shot ${_shots})
  get_filename_component(_name ${_shot} NAME_WE)
  string(MAKE_C_IDENTIFIER ${_name} _name)
  file(READ ${_shot} _ihdr OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${_ihdr} 0 8 _w)
  string(SUBSTRING ${_ihdr} 8 8 _h)
  math(EXPR SHOT_${_name}_W "0x${_w}")
  math(EXPR SHOT_${_name}_H "0x${_h}")
endforeach()
set(KORVEL_METAINFO ${CMAKE_BINARY_DIR}/share/metainfo/org.vandrel.korvel.metainfo.xml)
configure_file(share/metainfo/org.vandrel.korvel.metainfo.xml.in ${KORVEL_METAINFO} @ONLY)
install(FILES ${KORVEL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Man pages, written from each program's --help when the program is built.
set(_man_dir ${CMAKE_BINARY_DIR}/share/man)
set(_man_pages)
foreach(_program korvel korvel-cli korvel-scanner-sim)
  set(_stop "")
  if(_program STREQUAL "korvel")
    set(_stop "^Exit status:")
  elseif(_program STREQUAL "korvel-cli")
    set(_stop "^options:")
  endif()
  add_custom_command(
    OUTPUT ${_man_dir}/${_program}.1 ${_man_dir}/${_program}.1.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${_program}>
            -DTEMPLATE=${CMAKE_SOURCE_DIR}/share/man/${_program}.1.in -DOUTPUT=${_man_dir}/${_program}.1
            -DVERSION=${PROJECT_VERSION} -DSTOP_AT=${_stop} -P ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
    DEPENDS ${_program} ${CMAKE_SOURCE_DIR}/share/man/${_program}.1.in ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
    COMMENT "Writing the man page of ${_program}"
    VERBATIM)
  list(APPEND _man_pages ${_man_dir}/${_program}.1.gz)
endforeach()
add_custom_target(korvel_manpages ALL DEPENDS ${_man_pages})
install(FILES ${_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: korvel_<version>_<arch>.deb, dependencies from the binaries.
set(KORVEL_MAINTAINER "Vandrel <korvel@vandrel.example.org>" CACHE STRING
    "The Debian package's maintainer (Name <address>)")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvel)
set(CPACK_PACKAGE_VENDOR Vandrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "memory editor for Uniden BC250D, BC296D, BC785D, BC796D and UBC3300 scanners")
set(CPACK_PACKAGE_DESCRIPTION [[
Korvel keeps a complete copy of a scanning receiver's programmable memory
(ten banks of 100 channels, bank tags, priority channels, trunk systems,
talk-group ID lists and search ranges) in a spreadsheet-like editor, stores
it in MEM files, and reads and writes the scanner over its RS-232 line with
the scanner's remote-control command set. It works with the Uniden BC250D,
BC296D, BC785D, BC796D and UBC3300.
.
It also offers a virtual control panel with an activity log and audio
recording, imports from the RadioReference online database, other MEM
files, Icom clone files and CSV files, CSV export and printed listings.
korvel-cli runs the same operations from the command line, and
korvel-scanner-sim simulates a scanner on a pseudo-terminal.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the binaries do not name it: the window needs a platform plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
