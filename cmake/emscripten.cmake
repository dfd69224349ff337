# The web build's toolchain: the Emscripten whose emcc is on PATH (Debian's
# emscripten, or an emsdk's), used as its own toolchain file:
#   cmake --preset web
find_program(SEQLIST_EMCC emcc)
if(NOT SEQLIST_EMCC)
  message(FATAL_ERROR "The web build needs Emscripten's emcc on PATH (Debian: emscripten)")
endif()
get_filename_component(emscripten_root ${SEQLIST_EMCC} REALPATH)
get_filename_component(emscripten_root ${emscripten_root} DIRECTORY)

# Debian's Emscripten runs its JavaScript tools at link time with the node
# on PATH, which finds Debian's node modules (acorn) only through NODE_PATH.
# Looked for before Emscripten's file limits every search to its sysroot.
find_path(SEQLIST_NODE_MODULES acorn PATHS /usr/share/nodejs /usr/lib/nodejs NO_DEFAULT_PATH)
if(SEQLIST_NODE_MODULES)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${SEQLIST_NODE_MODULES})
endif()

include(${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
