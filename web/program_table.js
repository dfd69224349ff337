// The program's table (built/program_source.js, which the web build writes
// with web/program_source.py) as the page's modules read it: its sources,
// the line of each store of each block, its line probes and its faulty
// versions. The build writes the probes, and each faulty version's lines,
// in a short form for the page's weight; here they are made whole, once.
export function programTable(written) {
  const { probed, probes, sources, ...rest } = written;
  const [list] = sources;
  const listLines = list.text.split("\n");
  return {
    ...rest,
    probes: probes.map(([line, function_, locals, kind, first, last, condition]) => ({
      line,
      function: probed[function_],
      locals: locals ? locals.split(" ") : [],
      ...(kind ? { kind, body: [first, last] } : {}),
      ...(condition ? { condition } : {}),
    })),
    // A faulty version's lines are the list's own but for its edit's.
    sources: sources.map((source) => {
      if (!source.fault) return source;
      const { first, last, line, text } = source;
      const lines = listLines.slice(first - 1, last);
      lines[line - first] = text;
      return { ...source, text: lines.join("\n") };
    }),
  };
}
