# seqlist_warnings: the warning flags every target of the project builds with.
add_library(seqlist_warnings INTERFACE)
if(MSVC)
  target_compile_options(seqlist_warnings INTERFACE /W4 /permissive-)
  if(SEQLIST_WERROR)
    target_compile_options(seqlist_warnings INTERFACE /WX)
  endif()
else()
  target_compile_options(seqlist_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
    -Wcast-qual -Wold-style-cast -Wnon-virtual-dtor -Wundef -Wformat=2)
  if(SEQLIST_WERROR)
    target_compile_options(seqlist_warnings INTERFACE -Werror)
  endif()
endif()
