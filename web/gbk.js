// GBK for what the user types: the program reads GBK bytes, as on a Chinese
// Windows console. Browsers decode GBK (TextDecoder) but do not encode it,
// so the reverse of the decoder's double-byte table is built the first time
// a character needs it, not at load: most runs type only ASCII.
const UNKNOWN = 0x3f; // "?" for a character GBK lacks

// A function from a text to its GBK bytes, in time linear in its length.
export function gbkEncoder() {
  let table = null;

  function build() {
    table = new Map();
    const decoder = new TextDecoder("gbk");
    const pair = new Uint8Array(2);
    for (let lead = 0x81; lead <= 0xfe; ++lead) {
      for (let trail = 0x40; trail <= 0xfe; ++trail) {
        if (trail === 0x7f) continue;
        pair[0] = lead;
        pair[1] = trail;
        const char = decoder.decode(pair);
        if (char.length === 1 && char !== "\ufffd" && !table.has(char)) {
          table.set(char, (lead << 8) | trail);
        }
      }
    }
  }

  return function encode(text) {
    const bytes = new Uint8Array(text.length * 2);
    let size = 0;
    for (const char of text) {
      const code = char.codePointAt(0);
      if (code < 0x80) {
        bytes[size++] = code;
        continue;
      }
      if (table === null) build();
      const pair = table.get(char);
      if (pair === undefined) {
        bytes[size++] = UNKNOWN;
      } else {
        bytes[size++] = pair >> 8;
        bytes[size++] = pair & 0xff;
      }
    }
    return bytes.subarray(0, size);
  };
}
