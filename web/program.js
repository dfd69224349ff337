// The program: Emscripten's factory (seqlist.js, which the web build makes
// from the program's sources) and its WebAssembly (seqlist.wasm), compiled
// once and instantiated afresh for every run, so that each run starts from
// an empty list. The site fetches the WebAssembly beside the page, of its
// own build only (its integrity); the one-file page carries it inside, as a
// data: URL (the bundler's choice, web/CMakeLists.txt).
import createSeqlist from "built/seqlist.js";
import wasm from "built/seqlist.wasm";
import { WASM_INTEGRITY } from "built/wasm_integrity.js";

export const oneFilePage = wasm.startsWith("data:");

let compiled = null; // the program's WebAssembly module, once compiled

function compile() {
  if (compiled) return compiled;
  if (oneFilePage) {
    const base64 = wasm.slice(wasm.indexOf(",") + 1);
    compiled = WebAssembly.compile(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
  } else if (location.protocol === "file:") {
    compiled = Promise.reject(new Error("file"));
  } else {
    compiled = fetch(wasm, { integrity: WASM_INTEGRITY }).then((response) => {
      if (!response.ok) throw new Error("wasm");
      // Some servers send the wrong type for .wasm, which streaming refuses.
      return WebAssembly.compileStreaming(response.clone()).catch(() =>
        response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)),
      );
    });
  }
  return compiled;
}

// Runs the program once, talking to the page through `port` (port.js);
// `failed(kind, what)` where it cannot: kind "file" (a site opened from a
// file), "wasm" (its WebAssembly did not load) or "abort".
export async function runProgram(port, failed) {
  let module;
  try {
    module = await compile();
  } catch (error) {
    failed(error.message === "file" ? "file" : "wasm");
    return;
  }
  try {
    await createSeqlist({
      port,
      // Never fetched: the module is compiled already (instantiateWasm).
      locateFile: (name) => name,
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(module, imports).then(
          (instance) => done(instance, module),
          (error) => failed("abort", String(error)),
        );
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onAbort: (what) => failed("abort", String(what)),
    });
  } catch (error) {
    failed("abort", String(error));
  }
}
