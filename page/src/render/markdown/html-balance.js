// Which elements a raw HTML block leaves open. A <details> opened in one HTML
// block and closed in a later one must reach the sanitiser as one piece, so
// the pieces of a document never cut such a block in two. Elements whose end
// tag is optional close themselves and are not counted.
const VOID_OR_SELF_CLOSING = new Set([
  'area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'param', 'source', 'track', 'wbr',
  'p', 'li', 'dt', 'dd', 'tr', 'td', 'th', 'thead', 'tbody', 'tfoot', 'option', 'optgroup', 'colgroup', 'caption',
  'rb', 'rt', 'rtc', 'rp',
]);
const TAG = /<!--[\s\S]*?(?:-->|$)|<(\/?)([a-zA-Z][a-zA-Z0-9-]*)(?:\s[^>]*?)?(\/?)>/g;

// Updates `open` (a stack of element names) with the tags of `html`.
export function trackOpenElements(html, open) {
  for (const match of html.matchAll(TAG)) {
    const [, closing, rawName, selfClosing] = match;
    if (!rawName) continue;
    const name = rawName.toLowerCase();
    if (VOID_OR_SELF_CLOSING.has(name)) continue;
    if (!closing) {
      if (!selfClosing) open.push(name);
    } else {
      const at = open.lastIndexOf(name);
      if (at !== -1) open.length = at;
    }
  }
}
