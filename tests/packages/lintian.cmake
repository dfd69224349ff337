# lintian on the Debian package in PACKAGES: no error and no warning.
# Usage: cmake -DLINTIAN=PATH -DPACKAGES=DIR -P lintian.cmake
file(GLOB debs ${PACKAGES}/seqlist_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "not one Debian package in ${PACKAGES}: ${debs}")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${debs} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian found an error or a warning in ${debs}")
endif()
