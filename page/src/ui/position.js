// Reading position by content: the block at the top of the view, found again by its
// source line, its text, or the heading above it, so edits elsewhere do not move the reader.
const INSET = 8;
const SNIPPET = 160;
const REMEMBERED = 100;

const snippet = (element) => element.textContent.slice(0, SNIPPET * 2).replace(/\s+/g, ' ').trim().slice(0, SNIPPET);
const lineOf = (element) => Number(element.dataset.line);
// Ids are looked up inside the document only: the page's own elements are not targets.
const byId = (container, id) => container.querySelector(`#${CSS.escape(id)}`);

// The outermost block holding `element` (a chunk of the document): measuring an
// element inside a chunk off screen lays that chunk out, measuring the chunk does not.
function chunkOf(container, element) {
  let chunk = element;
  for (let node = element.parentElement; node && node !== container; node = node.parentElement) {
    if (node.dataset.line !== undefined) chunk = node;
  }
  return chunk;
}

// Where `element` starts against y: -1 above (or at), 1 below, 0 not laid out (closed
// details). Only an element in the chunk at y is measured itself.
function side(container, element, y) {
  const chunk = chunkOf(container, element);
  if (chunk !== element) {
    const box = chunk.getBoundingClientRect();
    if (box.top > y) return 1;
    if (box.bottom <= y) return -1;
  }
  if (element.getClientRects().length === 0) return 0;
  return element.getBoundingClientRect().top <= y ? -1 : 1;
}

// Blocks are in document order, so their tops rise along the list: the last one starting
// above the line is found by halving. Blocks that are not laid out are passed over.
function topBlock(container, blocks, y) {
  let low = 0;
  let high = blocks.length - 1;
  let found = -1;
  while (low <= high) {
    let middle = (low + high) >> 1;
    let where = side(container, blocks[middle], y);
    while (where === 0 && middle < high) where = side(container, blocks[++middle], y);
    if (where === 0) {
      high = ((low + high) >> 1) - 1;
    } else if (where < 0) {
      found = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  // A chunk above y counts whole; within it, the last block that is laid out.
  while (found >= 0 && blocks[found].getClientRects().length === 0) found -= 1;
  return found >= 0 ? blocks[found] : null;
}

// The last heading starting above y, found by halving as well.
function headingAbove(container, headings, y) {
  let low = 0;
  let high = headings.length - 1;
  let found = null;
  while (low <= high) {
    const middle = (low + high) >> 1;
    if (side(container, headings[middle].element, y) <= 0) {
      found = headings[middle];
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return found && { id: found.id, line: lineOf(found.element) };
}

// Null stands for the top of the document.
export function captureAnchor(scroller, container, headings) {
  if (scroller.scrollTop <= 0) return null;
  const y = scroller.getBoundingClientRect().top + INSET;
  const block = topBlock(container, container.querySelectorAll('[data-line]'), y);
  if (!block) return null;
  return {
    line: lineOf(block),
    tag: block.tagName,
    text: snippet(block),
    heading: headingAbove(container, headings, y),
    offset: y - block.getBoundingClientRect().top,
  };
}

function nearestByLine(elements, line) {
  let best = null;
  for (const element of elements) {
    if (!best || Math.abs(lineOf(element) - line) < Math.abs(lineOf(best) - line)) best = element;
  }
  return best;
}

function lastAtOrBefore(container, line) {
  let before = null;
  for (const element of container.querySelectorAll('[data-line]')) {
    if (lineOf(element) <= line) before = element;
  }
  return before;
}

// The same text first (near its old line if it occurs more than once), then the same
// distance below the same heading, then the same line.
function findTarget(container, anchor) {
  // Most often nothing above the place changed: the block is where it was.
  const there = container.querySelector(`${anchor.tag}[data-line="${anchor.line}"]`);
  if (there && snippet(there) === anchor.text) return { element: there, offset: anchor.offset };
  const sameText = [...container.querySelectorAll(`${anchor.tag}[data-line]`)]
    .filter((element) => snippet(element) === anchor.text);
  if (sameText.length > 0) return { element: nearestByLine(sameText, anchor.line), offset: anchor.offset };
  const heading = anchor.heading && byId(container, anchor.heading.id);
  const line = heading ? lineOf(heading) + anchor.line - anchor.heading.line : anchor.line;
  const element = lastAtOrBefore(container, line);
  if (!element) return null;
  return { element, offset: lineOf(element) === line ? anchor.offset : 0 };
}

export function scrollToElement(scroller, element, offset = 0) {
  const y = scroller.getBoundingClientRect().top + INSET;
  scroller.scrollBy({ top: element.getBoundingClientRect().top - y + offset, behavior: 'instant' });
}

// An anchor of null is the top; a place not found leaves the view where it is.
export function restoreAnchor(scroller, container, anchor) {
  if (anchor === null) {
    scroller.scrollTop = 0;
    return;
  }
  const target = findTarget(container, anchor);
  if (target) scrollToElement(scroller, target.element, target.offset);
}

export function findFragment(container, fragment) {
  return byId(container, fragment) ?? byId(container, fragment.toLowerCase());
}

// Where the reader was on each visit, for back and forward.
export class PositionMemory {
  #places = new Map();

  remember(navigationId, anchor) {
    this.#places.delete(navigationId);
    this.#places.set(navigationId, anchor);
    if (this.#places.size > REMEMBERED) this.#places.delete(this.#places.keys().next().value);
  }

  recall(navigationId) {
    return this.#places.has(navigationId) ? this.#places.get(navigationId) : undefined;
  }
}
