# seqlist_warnings: the warning flags every target of the project builds with.
add_library(seqlist_warnings INTERFACE)
if(MSVC)
  # /utf-8: the sources are UTF-8 (Chinese in comments); without it MSVC
  # reads them in the system code page and warns about every such comment.
  target_compile_options(seqlist_warnings INTERFACE /W4 /permissive- /utf-8)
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
