# What cmake --install puts where, laid out as Debian's chess engines ship:
# the program in bin, its man page in section 6, an engine file where
# Debian's xboard reads its list of engines from, and the texts in the doc
# folder (a Windows build: the program and the texts). cpack -G DEB packs
# the same under /usr.
include(GNUInstallDirs)
install(TARGETS vorpel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(NOT WIN32)
  configure_file(doc/vorpel.6.in vorpel.6 @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vorpel.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  # xboard takes a file in its engine folder for an engine's entry only when
  # the first line is its engine-file header for format 0.0, word for word;
  # the header's middle word is written here by its letters' codes.
  string(ASCII 115 112 101 99 format_word)
  set(XBOARD_ENGINE_FILE_HEADER "plugin ${format_word} 0.0")
  configure_file(doc/vorpel.eng.in vorpel.eng @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vorpel.eng
          DESTINATION ${CMAKE_INSTALL_DATADIR}/games/plugins/xboard)
endif()
install(FILES README.md LICENSE doc/GUI-SETUP.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_CONTACT "Ostrel Yarvik")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess engine for xboard and UCI interfaces")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
