#!/usr/bin/env bash
# What the faulty versions of InsertList add to the page's WebAssembly: the
# web build with them (build/web, as scripts/web makes it) against one
# without them (SEQLIST_FAULTY_VERSIONS=OFF, in a folder of its own), in
# bytes and gzipped, all of them and each. A figure to look at, not a
# timed test; the versions should cost at most 1,100 bytes each.
# usage: bench/faulty_versions_weight.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
without="$(mktemp -d)"
trap 'rm -rf "$without"' EXIT
cmake --preset web >/dev/null && cmake --build --preset web >/dev/null
cmake --preset web -B "$without" -DSEQLIST_FAULTY_VERSIONS=OFF >/dev/null
cmake --build "$without" >/dev/null
count=$(python3 web/faulty_versions.py --ids | tr ';' '\n' | wc -l)
with_bytes=$(stat -c %s build/web/site/seqlist.wasm)
without_bytes=$(stat -c %s "$without/site/seqlist.wasm")
gzipped() { gzip -9c "$1" | wc -c; }
with_gz=$(gzipped build/web/site/seqlist.wasm)
without_gz=$(gzipped "$without/site/seqlist.wasm")
grown=$((with_bytes - without_bytes))
echo "seqlist.wasm: $without_bytes B without the $count faulty versions, $with_bytes B with" \
  "them: $grown B more, $((grown / count)) B each ($((with_gz - without_gz)) B gzipped in all)"
