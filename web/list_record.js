// The page's side of the program's instrumentation (an Emscripten JS
// library, linked into seqlist.js). The web build compiles the list's
// operations with -fsanitize-coverage=trace-pc-guard,trace-stores: the
// compiler calls the first of these at the start of each basic block, with
// the block's own guard, and the second before each 4-byte store, with its
// address. Both go to the program's port (port.js), whose recorder keeps
// the stores into the run's record and finds each one's source line from
// the block and its place in it.
mergeInto(LibraryManager.library, {
  __sanitizer_cov_trace_pc_guard_init: function () {},
  __sanitizer_cov_trace_pc_guard: function (guard) {
    Module.port.block(guard);
  },
  __sanitizer_cov_store4: function (address) {
    Module.port.store(address);
  },
});
