import { afterNextFrame, createSlicer } from './frames.js';

// Plain text is shown as text, never as Markdown, in chunks of whole lines
// (a line longer than a chunk is cut, the only way to keep it from blocking).
const CHUNK_CHARS = 32 * 1024;
const FIRST_SCREEN_CHARS = 32 * 1024;

// [{ line, lines, text }] covering `text` exactly; `line` is 0-based.
export function splitText(text, maxChars = CHUNK_CHARS) {
  const chunks = [];
  let line = 0;
  for (let start = 0; start < text.length;) {
    let end = Math.min(start + maxChars, text.length);
    if (end < text.length) {
      const newline = text.lastIndexOf('\n', end - 1);
      if (newline >= start) end = newline + 1;
      else if (/[\uD800-\uDBFF]/.test(text[end - 1])) end--;
    }
    const piece = text.slice(start, end);
    let lines = 0;
    for (let at = piece.indexOf('\n'); at !== -1; at = piece.indexOf('\n', at + 1)) lines++;
    chunks.push({ line, lines: Math.max(lines, 1), text: piece });
    line += lines;
    start = end;
  }
  return chunks;
}

function insertChunk(root, chunk) {
  const element = document.createElement('div');
  element.className = 'text-chunk';
  element.dataset.line = String(chunk.line);
  element.style.setProperty('--estimated-lines', String(chunk.lines));
  element.textContent = chunk.text;
  root.append(element);
}

export async function renderTextInto(root, text, { signal, onFirstScreen }) {
  const chunks = splitText(text.replace(/\r\n?/g, '\n'));
  let next = 0;
  for (let chars = 0; next < chunks.length && chars < FIRST_SCREEN_CHARS; next++) {
    insertChunk(root, chunks[next]);
    chars += chunks[next].text.length;
  }
  onFirstScreen?.();
  if (next >= chunks.length) return;
  await afterNextFrame();
  signal?.throwIfAborted();
  const slicer = createSlicer(signal);
  for (; next < chunks.length; next++) {
    insertChunk(root, chunks[next]);
    await slicer.pause();
  }
}
