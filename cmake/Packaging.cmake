# Installation (cmake --install) and the packages CPack makes of it: a ZIP
# for Windows; a .tar.gz and a Debian package for Linux. scripts/package
# builds them all. The version is the project's (CMakeLists.txt).
#
# Every package carries the user's README (packaging/README.txt, Chinese and
# English, with a byte-order mark so that any Notepad reads it as UTF-8) and
# the sample input; the developers' README stays in the source tree.
if(WIN32)
  # Everything in one folder; the program is started by a double-click.
  set(seqlist_bin_dir .)
  set(seqlist_doc_dir .)
else()
  include(GNUInstallDirs)
  set(seqlist_bin_dir ${CMAKE_INSTALL_BINDIR})
  set(seqlist_doc_dir ${CMAKE_INSTALL_DOCDIR})
  # seqlist-utf8 runs the program behind the bridge that shows its GBK on a
  # UTF-8 terminal.
  install(PROGRAMS packaging/seqlist-utf8 DESTINATION ${seqlist_bin_dir})
  install(PROGRAMS packaging/gbk_terminal.py DESTINATION ${CMAKE_INSTALL_DATADIR}/seqlist)
  # What Debian asks of every package's documentation folder.
  set(SEQLIST_MAINTAINER "The seqlist developers <seqlist@example.org>")
  configure_file(packaging/changelog.in changelog @ONLY)
  execute_process(COMMAND gzip -9nc ${CMAKE_CURRENT_BINARY_DIR}/changelog
    OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  install(FILES packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    DESTINATION ${seqlist_doc_dir})
  # The manual pages of both commands, in English and in Chinese, with the
  # project's version, compressed as Debian keeps them.
  foreach(page man1/seqlist.1 man1/seqlist-utf8.1 zh_CN/man1/seqlist.1
          zh_CN/man1/seqlist-utf8.1)
    configure_file(man/${page}.in man/${page} @ONLY)
    execute_process(COMMAND gzip -9nc ${CMAKE_CURRENT_BINARY_DIR}/man/${page}
      OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
    get_filename_component(section ${page} DIRECTORY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz
      DESTINATION ${CMAKE_INSTALL_MANDIR}/${section})
  endforeach()
endif()
install(TARGETS seqlist RUNTIME DESTINATION ${seqlist_bin_dir})
install(FILES packaging/README.txt examples/numbers.txt DESTINATION ${seqlist_doc_dir})
# The browser page in one file, where the web build (scripts/web build, the
# `web` preset) makes it; installed once it is there, and scripts/package
# makes it first.
set(SEQLIST_SHIPPED_PAGE "${PROJECT_SOURCE_DIR}/build/web/seqlist.html" CACHE FILEPATH
  "The one-file page to install and to put into the packages")
install(FILES ${SEQLIST_SHIPPED_PAGE} DESTINATION ${seqlist_doc_dir} OPTIONAL)

set(CPACK_PACKAGE_NAME seqlist)
set(CPACK_PACKAGE_VENDOR "seqlist")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console demonstration of a sequential list")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
  find_program(SEQLIST_DPKG dpkg)
  if(SEQLIST_DPKG)
    list(APPEND CPACK_GENERATOR DEB)
  endif()
endif()

# The Debian package: seqlist_VERSION_ARCH.deb, installed under /usr.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SEQLIST_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The summary above is the first line of the description; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A small interactive program for students of data structures: it reads a
count and that many integers into an array-backed list of 100 slots, prints
the list, inserts 0 at position 3 and prints it again. Its messages are
Chinese, in GBK; seqlist-utf8 shows them on a UTF-8 terminal.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The bridge behind seqlist-utf8 is a Python 3 script.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
