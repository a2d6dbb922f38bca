# What cmake --install puts where, laid out as Debian's chess engines ship:
# the program in games (Debian's engines are in /usr/games), its man page in
# section 6, an engine file where Debian's xboard reads its list of engines
# from, and the texts in the doc folder (a Windows build: the program and
# the texts). cpack -G DEB packs the same under /usr, in the form Debian's
# policy asks for (cmake/deb-tree.cmake).
include(GNUInstallDirs)
if(WIN32)
  set(vorpel_bindir_default ${CMAKE_INSTALL_BINDIR})
else()
  set(vorpel_bindir_default games)
endif()
set(VORPEL_INSTALL_BINDIR ${vorpel_bindir_default} CACHE STRING
    "Where cmake --install puts the program, below the prefix (games, or bin)")
install(TARGETS vorpel RUNTIME DESTINATION ${VORPEL_INSTALL_BINDIR})
if(NOT WIN32)
  # The man page is dated as the version is: the top entry of the package's
  # changelog ("Sun, 03 Jan 2027 ..." is 2027-01-03), the same at every build.
  file(STRINGS doc/changelog signoff REGEX "^ -- .*>  " LIMIT_COUNT 1)
  if(NOT signoff MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "doc/changelog: no date in the top entry's last line")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_2} month)
  math(EXPR month "${month} + 1")
  if(month LESS 10)
    set(month 0${month})
  endif()
  set(MAN_DATE ${year}-${month}-${day})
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
  # GNOME Chess reads one engines.conf, the user's if there is one, else its
  # own package's in /etc, which no other package may change: the entry is
  # shipped for the user to add (README.md says how).
  install(FILES doc/gnome-chess-engines.conf doc/copyright doc/changelog
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES README.md LICENSE doc/GUI-SETUP.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_CONTACT "Vorpel developers <vorpel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess engine for xboard and UCI interfaces")
# The extended description: what a user picking a package needs to know.
set(CPACK_PACKAGE_DESCRIPTION
    "Vorpel is a chess engine: a program without a board of its own that a\n\
chess GUI starts and drives. It speaks both the xboard protocol (CECP,\n\
version 2) and UCI, so it plays under xboard, GNOME Chess, PyChess and\n\
other graphical interfaces, and can be typed to at the console.\n\
\n\
It searches with principal-variation alpha-beta, quiescence search and a\n\
transposition table whose size is set with the UCI option Hash, on as\n\
many threads as the option Threads gives, and shows several lines in\n\
analysis (MultiPV). Under xboard it ponders and has an analysis mode.\n\
It has no opening book, no endgame tablebases and no Chess960.\n\
\n\
The package installs an engine file so that xboard lists Vorpel among\n\
its engines, and an entry to add to GNOME Chess's engines.conf.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The GUIs the package adds an engine to, as Debian's other engines name
# theirs.
set(CPACK_DEBIAN_PACKAGE_ENHANCES "gnome-chess, pychess, xboard")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb-tree.cmake)
# The package's README is written for players (the source's README.md is
# the developers').
set(CPACK_VORPEL_PACKAGE_README ${CMAKE_CURRENT_SOURCE_DIR}/doc/README.package)
include(CPack)
