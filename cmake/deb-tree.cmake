# Run by CPack after it has installed the files and before it packs them:
# turns the tree cmake --install makes into the one Debian's policy asks of
# a package. The man page and the changelog are compressed with gzip -9n
# (no name or time stamp, so that the package is the same from build to
# build), and LICENSE is left out, since the copyright file points to the
# GPL's text in /usr/share/common-licenses.
file(GLOB_RECURSE docs "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/vorpel/LICENSE")
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man6/vorpel.6"
     "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/vorpel/changelog")
if(NOT pages)
  message(FATAL_ERROR "deb-tree: no man page or changelog under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(file ${pages})
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "deb-tree: gzip ${file} failed")
  endif()
endforeach()
if(docs)
  file(REMOVE ${docs})
endif()
