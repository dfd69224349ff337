# Installation (cmake --install) and the packages CPack makes of it:
# a ZIP for Windows, a .tar.gz for other systems. scripts/package builds
# both. The version is the project's (CMakeLists.txt).
if(WIN32)
  # Everything in one folder: the launcher runs the program next to it.
  set(seqlist_bin_dir .)
  set(seqlist_doc_dir .)
  install(FILES packaging/seqlist.cmd DESTINATION ${seqlist_bin_dir})
else()
  include(GNUInstallDirs)
  set(seqlist_bin_dir ${CMAKE_INSTALL_BINDIR})
  set(seqlist_doc_dir ${CMAKE_INSTALL_DOCDIR})
  # seqlist-utf8 runs the program behind the bridge that shows its GBK on a
  # UTF-8 terminal.
  install(PROGRAMS packaging/seqlist-utf8 DESTINATION ${seqlist_bin_dir})
  install(PROGRAMS tools/gbk_terminal.py DESTINATION ${CMAKE_INSTALL_DATADIR}/seqlist)
endif()
install(TARGETS seqlist RUNTIME DESTINATION ${seqlist_bin_dir})
install(FILES README.md examples/numbers.txt DESTINATION ${seqlist_doc_dir})

set(CPACK_PACKAGE_NAME seqlist)
set(CPACK_PACKAGE_VENDOR "seqlist")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A console demonstration of a sequential list")
# The project has no licence file; none is put into the packages.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
