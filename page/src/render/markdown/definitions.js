import { lineAt } from './lines.js';

// Where link reference and footnote definitions may be, found by a cheap scan
// of the source, so a piece can be rendered before the whole document is
// parsed unless it uses a label that is defined further down. The scan is
// generous (a false find only makes the parser read ahead).
const DEFINITION = /^[ \t>*+\-\d.)]*\[((?:[^\[\]\\\n]|\\.){1,999})\]:/;
const LABEL = /\[((?:[^\[\]\\\n]|\\.){1,999})\]/g;

function normalize(label) {
  return label.trim().replace(/\s+/g, ' ').toLowerCase().toUpperCase();
}

// label -> last line where it may be defined. Only lines holding "]:" can define, so
// the scan jumps from one to the next: walking every line of megabytes costs more than
// the first screen may.
export function scanDefinitions(source, lineStarts) {
  const found = new Map();
  for (let at = source.indexOf(']:'); at !== -1;) {
    const line = lineAt(lineStarts, at);
    const end = lineStarts[line + 1] - 1;
    const match = DEFINITION.exec(source.slice(lineStarts[line], end));
    if (match) found.set(normalize(match[1]), line);
    at = source.indexOf(']:', end);
  }
  return found;
}

export function labelsUsed(text) {
  const labels = new Set();
  for (const match of text.matchAll(LABEL)) labels.add(normalize(match[1]));
  return labels;
}
