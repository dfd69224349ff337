// The page's side of the line probes (line_probe_web.h): each goes to the
// port, which the recorder takes it from, with the value of the store
// before it settled first.
#include <emscripten.h>

#include "line_probe_web.h"

// The body is JavaScript, which clang-format would lay out as C++.
// clang-format off
EM_JS(void, PortLine, (int probe, int a, int b, int c, int d, int e, int f), {
  Module.port.line(probe, [a, b, c, d, e, f]);
});
// clang-format on
