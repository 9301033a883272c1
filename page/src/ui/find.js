// Find in the document: every match highlighted without touching the document's DOM
// (CSS Custom Highlights), a count, and a current match to step through.
import { t } from './i18n.js';
import { scrollToElement } from './position.js';

const MOST_MATCHES = 10_000;
const TYPING_PAUSE = 120;
// Text that is not read as part of the document: controls and duplicate math markup.
const SKIPPED = 'button, script, style, template, textarea, .katex-mathml';

// One string for the whole document, with a break between blocks so that a match never
// joins the end of one paragraph to the start of the next.
function documentText(container) {
  const walker = document.createTreeWalker(container, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
    acceptNode: (node) => {
      if (node.nodeType === Node.TEXT_NODE) return NodeFilter.FILTER_ACCEPT;
      return node.matches(SKIPPED) ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_SKIP;
    },
  });
  const nodes = [];
  const starts = [];
  const parts = [];
  let length = 0;
  let parent = null;
  let block = null;
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.parentElement !== parent) {
      parent = node.parentElement;
      const next = parent.closest('[data-line]');
      if (next !== block && parts.length > 0) {
        parts.push('\n');
        length += 1;
      }
      block = next;
    }
    nodes.push(node);
    starts.push(length);
    parts.push(node.data);
    length += node.data.length;
  }
  return { nodes, starts, text: parts.join('') };
}

// Lower case only where it keeps every offset in place.
const folded = (text) => {
  const lower = text.toLowerCase();
  return lower.length === text.length ? lower : text;
};

function position(index, { nodes, starts }) {
  let low = 0;
  let high = starts.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (starts[middle] <= index) low = middle;
    else high = middle - 1;
  }
  return { node: nodes[low], offset: index - starts[low] };
}

function matchRanges(container, query) {
  const source = documentText(container);
  const text = folded(source.text);
  const needle = text === source.text ? query : query.toLowerCase();
  const ranges = [];
  for (let index = text.indexOf(needle); index !== -1 && ranges.length < MOST_MATCHES;
    index = text.indexOf(needle, index + needle.length)) {
    const start = position(index, source);
    const end = position(index + needle.length - 1, source);
    const range = document.createRange();
    range.setStart(start.node, start.offset);
    range.setEnd(end.node, end.offset + 1);
    ranges.push(range);
  }
  return ranges;
}

export class Find {
  #bar;
  #input;
  #count;
  #container;
  #scroller;
  #ranges = [];
  #current = -1;
  #timer = 0;

  constructor({ bar, container, scroller }) {
    this.#bar = bar;
    this.#input = bar.querySelector('.find-input');
    this.#count = bar.querySelector('.find-count');
    this.#container = container;
    this.#scroller = scroller;
    this.#input.addEventListener('input', () => {
      clearTimeout(this.#timer);
      this.#timer = setTimeout(() => this.#search(), TYPING_PAUSE);
    });
    this.#input.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.isComposing) return;
      event.preventDefault();
      // Enter right after typing searches at once instead of waiting for the pause.
      if (this.#timer) this.#search();
      else this.step(event.shiftKey ? -1 : 1);
    });
    bar.querySelector('.find-previous').addEventListener('click', () => this.step(-1));
    bar.querySelector('.find-next').addEventListener('click', () => this.step(1));
    bar.querySelector('.find-close').addEventListener('click', () => this.close());
  }

  get isOpen() {
    return !this.#bar.hidden;
  }

  open() {
    this.#bar.hidden = false;
    this.#input.focus();
    this.#input.select();
    if (this.#input.value) this.#search();
  }

  close() {
    if (!this.isOpen) return;
    clearTimeout(this.#timer);
    this.#timer = 0;
    this.#bar.hidden = true;
    this.#show([], -1);
    this.#scroller.focus({ preventScroll: true });
  }

  // The document changed under an open find: search it again.
  refresh() {
    if (this.isOpen && this.#input.value) this.#search();
    else this.#show([], -1);
  }

  step(direction) {
    if (this.#ranges.length === 0) return;
    const count = this.#ranges.length;
    this.#show(this.#ranges, (this.#current + direction + count) % count);
    this.#reveal();
  }

  #search() {
    clearTimeout(this.#timer);
    this.#timer = 0;
    const query = this.#input.value;
    const ranges = query ? matchRanges(this.#container, query) : [];
    this.#show(ranges, ranges.length > 0 ? this.#firstInView(ranges) : -1);
    if (ranges.length > 0) this.#reveal();
  }

  // Start from the reader's place rather than the top of the document.
  #firstInView(ranges) {
    const top = this.#scroller.getBoundingClientRect().top;
    let low = 0;
    let high = ranges.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (ranges[middle].getBoundingClientRect().bottom < top) low = middle + 1;
      else high = middle;
    }
    return low % ranges.length;
  }

  #show(ranges, current) {
    this.#ranges = ranges;
    this.#current = current;
    if (globalThis.CSS?.highlights) {
      CSS.highlights.set('find-match', new Highlight(...ranges));
      CSS.highlights.set('find-current', new Highlight(...(current >= 0 ? [ranges[current]] : [])));
    }
    const query = this.#input.value;
    this.#count.textContent = !query || this.#bar.hidden ? ''
      : ranges.length === 0 ? t('findNone')
        : ranges.length >= MOST_MATCHES ? t('findMore', { total: MOST_MATCHES })
          : t('findCount', { current: current + 1, total: ranges.length });
    this.#bar.dataset.matches = String(ranges.length);
  }

  #reveal() {
    const range = this.#ranges[this.#current];
    const view = this.#scroller.getBoundingClientRect();
    let box = range.getBoundingClientRect();
    // Text in a part of the document that is not laid out yet has no box until it is.
    if (box.height === 0) {
      scrollToElement(this.#scroller, range.startContainer.parentElement);
      box = range.getBoundingClientRect();
    }
    if (box.top < view.top || box.bottom > view.bottom) {
      this.#scroller.scrollBy({ top: box.top - (view.top + view.height / 3) });
    }
  }
}
