import { claimCodeBlocks } from './code-blocks.js';
import { applyImagePolicy } from './images.js';
import { afterNextFrame, createSlicer } from './frames.js';
import { pristineOf } from './pristine.js';
import { startJob } from './worker-client.js';

// Puts a Markdown document on screen: the first piece at once, the rest in
// chunks between frames. Each chunk is a wrapper with content-visibility:
// auto, so chunks off screen cost neither layout nor paint.
// About a screen of text: the first paint waits for little. The pieces after it grow to
// their full size, so whatever of the first screen it left empty follows soon.
const FIRST_PIECE_CHARS = 4 * 1024;
const PIECE_CHARS = 128 * 1024;
const PIECE_GROWTH = 4;

function parseUnits(units, context) {
  const fragment = document.createDocumentFragment();
  // Neighbouring trusted units are parsed together: fewer, larger parses.
  for (let i = 0; i < units.length;) {
    let html = '';
    const raw = units[i].raw;
    for (; i < units.length && units[i].raw === raw; i++) html += units[i].html;
    // An inert template: nothing loads before the image policy has run.
    const template = document.createElement('template');
    template.innerHTML = raw ? context.sanitize(html, context.mark) : html;
    claimCodeBlocks(template.content, context.mark);
    for (const img of template.content.querySelectorAll('img')) applyImagePolicy(img, context);
    fragment.append(template.content);
  }
  return fragment;
}

// The headings of each chunk on screen, with their elements. A kept chunk has the same
// ones, with their lines moved: the worker keeps a chunk only when its ids stay.
const chunkHeadings = new WeakMap();

function placedHeadings(element, root, chunk) {
  const known = chunk.kept === undefined ? null : chunkHeadings.get(element) ?? [];
  let headings = known && chunk.shift ? known.map((heading) => ({ ...heading, line: heading.line + chunk.shift })) : known;
  // A heading inside a footnote is rendered with the footnotes, which may have been rendered again.
  if (!headings || !headings.every((heading) => heading.element?.isConnected)) {
    const elements = findHeadings(element, root, headings ?? chunk.headings);
    headings = (headings ?? chunk.headings).map(({ level, text, id, line }, index) => ({ level, text, id, line, element: elements[index] }));
  }
  chunkHeadings.set(element, headings);
  return headings;
}

// Heading elements by source line; a heading inside a footnote is rendered
// with the footnotes, away from its chunk.
function findHeadings(chunkElement, root, headings) {
  if (!headings.length) return [];
  const byLine = new Map();
  for (const element of chunkElement.querySelectorAll('h1, h2, h3, h4, h5, h6')) byLine.set(element.dataset.line, element);
  return headings.map(({ line }) => byLine.get(String(line)) ??
    root.querySelector(`:is(h1,h2,h3,h4,h5,h6)[data-line="${line}"]`));
}

function chunkElement(chunk, context) {
  const element = document.createElement('div');
  element.className = 'md-chunk';
  if (chunk.line !== null) element.dataset.line = String(chunk.line);
  // Room held for the chunk until it is first laid out: visual lines, roughly.
  element.style.setProperty('--estimated-lines', String(Math.ceil(chunk.lines + chunk.chars / 90)));
  element.append(parseUnits(chunk.units, context));
  return element;
}

function moveLines(element, shift) {
  if (!shift || element.nodeType !== Node.ELEMENT_NODE) return;
  if (element.dataset.line !== undefined) element.dataset.line = String(Number(element.dataset.line) + shift);
  for (const block of element.querySelectorAll('[data-line]')) block.dataset.line = String(Number(block.dataset.line) + shift);
}

function lastLine(element) {
  for (let node = element.lastElementChild; node; node = node.previousElementSibling) {
    if (node.dataset.line !== undefined) return Number(node.dataset.line);
  }
  return null;
}

// Rewrites `target`, the old chunk on screen that starts where the new one does, keeping
// the blocks at either end that came out the same (those after the edit with their lines
// moved): only the changed stretch between them is laid out and shaped again.
function patchChunk(target, fresh) {
  const next = [...fresh.childNodes];
  const old = [...target.childNodes];
  let head = 0;
  while (head < next.length && head < old.length && pristineOf(old[head]).isEqualNode(next[head])) head++;
  const freshLast = lastLine(fresh);
  const oldLast = lastLine(target);
  const shift = freshLast !== null && oldLast !== null ? freshLast - oldLast : 0;
  let tail = 0;
  for (; tail < next.length - head && tail < old.length - head; tail++) {
    const before = old[old.length - 1 - tail];
    moveLines(before, shift);
    if (pristineOf(before) !== before) moveLines(pristineOf(before), shift);
    if (!pristineOf(before).isEqualNode(next[next.length - 1 - tail])) break;
  }
  const changed = document.createDocumentFragment();
  changed.append(...next.slice(head, next.length - tail));
  for (const node of old.slice(head, old.length - tail)) node.remove();
  target.insertBefore(changed, old[old.length - tail] ?? null);
  target.style.setProperty('--estimated-lines', fresh.style.getPropertyValue('--estimated-lines'));
}

// Chunks go into the root in order. When an older version is on screen, its
// chunks stay until what replaces them is complete, so the reader never sees
// a half-updated stretch; chunks the worker kept stay as they are.
function createPlacer(root, old, context, result) {
  let cursor = 0;
  let pending = old.length ? document.createDocumentFragment() : null;

  function settle(until) {
    for (; cursor < until; cursor++) old[cursor].remove();
    if (pending?.firstChild) root.insertBefore(pending, old[until] ?? null);
  }

  return {
    place(chunk) {
      let element;
      let changed = false;
      if (chunk.kept !== undefined) {
        settle(chunk.kept);
        element = old[chunk.kept];
        cursor = chunk.kept + 1;
        moveLines(element, chunk.shift);
      } else if (!pending?.firstChild && old[cursor]?.dataset.line === String(chunk.line)) {
        element = old[cursor++];
        patchChunk(element, chunkElement(chunk, context));
        changed = true;
      } else {
        element = chunkElement(chunk, context);
        (pending ?? root).append(element);
      }
      result.chunks.push(element);
      result.headings.push(...placedHeadings(element, root, chunk));
      context.onChunk(element, changed);
    },
    finish: () => settle(old.length),
  };
}

// `previous`: { job, chunks } of the render of the version before that is on
// screen in `root`; only what changed since is rendered.
export async function renderMarkdownInto(root, text, context, { signal, onFirstScreen, previous }) {
  // A new version's first piece takes all it can: naming unchanged chunks costs nothing,
  // and the edit goes in without waiting for another round and a frame.
  let chars = previous ? PIECE_CHARS : FIRST_PIECE_CHARS;
  const job = startJob(text, context, chars, previous?.job);
  const nextPiece = () => job.next(chars = Math.min(PIECE_CHARS, chars * PIECE_GROWTH));
  const cancel = () => job.cancel();
  signal?.addEventListener('abort', cancel, { once: true });
  try {
    const first = await job.first;
    signal?.throwIfAborted();
    const result = { headings: [], frontMatter: first.frontMatter ?? null, job: job.id, chunks: [] };
    const placer = createPlacer(root, previous?.chunks ?? [], context, result);
    const slicer = createSlicer(signal);
    // A new version's first piece may name every old chunk: moving their lines takes a while.
    for (const chunk of first.piece?.chunks ?? []) {
      placer.place(chunk);
      if (previous) await slicer.pause();
    }
    if (!first.piece || first.piece.done) {
      placer.finish();
      onFirstScreen?.();
      return result;
    }
    onFirstScreen?.();
    await afterNextFrame();
    signal?.throwIfAborted();
    let pending = nextPiece();
    while (pending) {
      const { piece } = await pending;
      signal?.throwIfAborted();
      // The worker prepares the next piece while this one goes in.
      pending = piece && !piece.done ? nextPiece() : null;
      pending?.catch(() => {});
      for (const chunk of piece?.chunks ?? []) {
        placer.place(chunk);
        await slicer.pause();
      }
    }
    placer.finish();
    return result;
  } finally {
    signal?.removeEventListener('abort', cancel);
  }
}
