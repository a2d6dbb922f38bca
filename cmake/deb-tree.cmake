# Run by CPack after it has installed the files and before it packs them:
# turns the tree cmake --install makes into the one Debian's policy asks of
# a package. The developers' README.md gives way to the package's README,
# written for players; the man page, the changelog and every text in the doc
# folder larger than 4 kB are compressed with gzip -9n (no name or time
# stamp, so that the package is the same from build to build), and LICENSE
# is left out, since the copyright file points to the GPL's text in
# /usr/share/common-licenses. The copyright file stays as it is.
file(GLOB_RECURSE docdirs LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/vorpel")
list(FILTER docdirs INCLUDE REGEX "/share/doc/vorpel$")
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man6/vorpel.6")
if(NOT docdirs OR NOT pages)
  message(FATAL_ERROR "deb-tree: no doc folder or man page under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(docdir ${docdirs})
  file(REMOVE ${docdir}/LICENSE ${docdir}/README.md)
  file(COPY_FILE ${CPACK_VORPEL_PACKAGE_README} ${docdir}/README)
  file(GLOB texts ${docdir}/*)
  foreach(text ${texts})
    file(SIZE ${text} size)
    get_filename_component(name ${text} NAME)
    if(name STREQUAL "changelog" OR (size GREATER 4096 AND NOT name STREQUAL "copyright"))
      list(APPEND pages ${text})
    endif()
  endforeach()
endforeach()
foreach(file ${pages})
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "deb-tree: gzip ${file} failed")
  endif()
endforeach()
