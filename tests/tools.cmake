# Every tool the tests use besides the compilers and Python, found once for
# all of them. A test whose tools are missing is registered as skipped, with
# the reason (seqlist_skipped_test), and the test scripts look for none
# themselves: they are given the paths found here, or run what was found
# on PATH by its name.
find_program(SEQLIST_MINGW_CXX x86_64-w64-mingw32-g++)
# Wine, with the commands beside it that make, stop and read a prefix.
find_program(SEQLIST_WINE wine)
if(SEQLIST_WINE)
  get_filename_component(wine_dir ${SEQLIST_WINE} DIRECTORY)
  foreach(tool wineboot wineserver winepath)
    if(NOT EXISTS ${wine_dir}/${tool})
      set(SEQLIST_WINE SEQLIST_WINE-NOTFOUND)
    endif()
  endforeach()
endif()
find_program(SEQLIST_DPKG dpkg)
find_program(SEQLIST_LINTIAN lintian)
find_program(SEQLIST_VALGRIND valgrind)
find_program(SEQLIST_LUIT luit)
find_program(SEQLIST_EMCC emcc)
find_program(SEQLIST_EMXX em++)
# The bundler of the page's modules, which the web build runs.
find_program(SEQLIST_ESBUILD esbuild)
find_program(SEQLIST_NPM npm)
find_program(SEQLIST_CHROMIUM NAMES chromium chromium-browser)
find_program(SEQLIST_CHROMEDRIVER chromedriver)
# The page's other engines: Firefox, driven over its own protocol, and
# WebKitGTK's MiniBrowser (in the library's folder, not on PATH) through
# WebKitWebDriver, on a display of Xvfb's.
find_program(SEQLIST_FIREFOX NAMES firefox-esr firefox)
find_program(SEQLIST_WEBKIT_DRIVER WebKitWebDriver)
find_program(SEQLIST_MINIBROWSER MiniBrowser
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/webkit2gtk-4.1 NO_DEFAULT_PATH)
find_program(SEQLIST_XVFB Xvfb)
# Debian's Selenium and pefile belong to Debian's own Python, which need not
# be the first python3 on PATH.
find_program(SEQLIST_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
foreach(module selenium pefile)
  string(TOUPPER ${module} name)
  set(SEQLIST_${name} FALSE)
  if(SEQLIST_SYSTEM_PYTHON)
    execute_process(COMMAND ${SEQLIST_SYSTEM_PYTHON} -c "import ${module}"
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      set(SEQLIST_${name} TRUE)
    endif()
  endif()
endforeach()
find_program(SEQLIST_RUN_CLANG_TIDY NAMES run-clang-tidy run-clang-tidy-14)
find_program(SEQLIST_CLANG_TIDY NAMES clang-tidy clang-tidy-14)
find_program(SEQLIST_CPPCHECK cppcheck)
find_program(SEQLIST_CLANG_FORMAT NAMES clang-format clang-format-14)
find_program(SEQLIST_PYFLAKES NAMES pyflakes3 pyflakes)
find_program(SEQLIST_PYCODESTYLE pycodestyle)

# The other platforms' builds, where their compilers are here: the Windows
# one (tests/windows) and the web one (tests/web), each in a tree of its
# own, which the analysis (tests/analysis) reads too.
set(SEQLIST_WINDOWS_BUILD_DIR "")
set(SEQLIST_WEB_BUILD_DIR "")
if(NOT SEQLIST_SANITIZE AND NOT CMAKE_CROSSCOMPILING)
  if(SEQLIST_MINGW_CXX)
    set(SEQLIST_WINDOWS_BUILD_DIR ${CMAKE_CURRENT_BINARY_DIR}/windows/build)
  endif()
  if(SEQLIST_EMCC AND SEQLIST_EMXX AND SEQLIST_ESBUILD)
    set(SEQLIST_WEB_BUILD_DIR ${CMAKE_CURRENT_BINARY_DIR}/web/build)
  endif()
endif()
