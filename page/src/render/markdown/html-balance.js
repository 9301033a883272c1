// Which elements raw HTML blocks leave open. A <details> opened in one HTML
// block and closed in a later one must reach the sanitiser as one piece, so
// the pieces of a document never cut such a block in two. Elements whose end
// tag is optional close themselves and are not counted. Linear in the HTML:
// a tag without its ">" ends the scan (no later tag can have one), and an end
// tag for an element that is not open costs nothing.
const VOID_OR_SELF_CLOSING = new Set([
  'area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'param', 'source', 'track', 'wbr',
  'p', 'li', 'dt', 'dd', 'tr', 'td', 'th', 'thead', 'tbody', 'tfoot', 'option', 'optgroup', 'colgroup', 'caption',
  'rb', 'rt', 'rtc', 'rp',
]);
const TAG_START = /<!--|<(\/?)([a-zA-Z][a-zA-Z0-9-]*)/g;
const SPACE = /\s/;

export function createOpenElements() {
  const stack = [];
  const counts = new Map();

  function open(name) {
    stack.push(name);
    counts.set(name, (counts.get(name) ?? 0) + 1);
  }

  function close(name) {
    if (!counts.get(name)) return;
    for (let top = stack.pop(); ; top = stack.pop()) {
      counts.set(top, counts.get(top) - 1);
      if (top === name) return;
    }
  }

  return {
    get any() {
      return stack.length > 0;
    },
    clear() {
      stack.length = 0;
      counts.clear();
    },
    // Takes in the tags of `html`.
    track(html) {
      TAG_START.lastIndex = 0;
      for (let match = TAG_START.exec(html); match; match = TAG_START.exec(html)) {
        const [found, closing, rawName] = match;
        if (found === '<!--') {
          const end = html.indexOf('-->', TAG_START.lastIndex);
          if (end === -1) return;
          TAG_START.lastIndex = end + 3;
          continue;
        }
        const after = TAG_START.lastIndex;
        let end;
        if (html[after] === '>') end = after;
        else if (html[after] === '/' && html[after + 1] === '>') end = after + 1;
        else if (SPACE.test(html[after] ?? '')) end = html.indexOf('>', after);
        else continue;
        if (end === -1) return;
        TAG_START.lastIndex = end + 1;
        const name = rawName.toLowerCase();
        if (VOID_OR_SELF_CLOSING.has(name)) continue;
        if (closing) close(name);
        else if (html[end - 1] !== '/') open(name);
      }
    },
  };
}
