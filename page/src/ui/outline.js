// The headings of the document beside it; the one being read is marked as the view moves.
import { t } from './i18n.js';

// A heading counts as being read once it is this far into the view.
const READING_LINE = 96;

export class Outline {
  #panel;
  #list;
  #scroller;
  #onSelect;
  #headings = [];
  #items = [];
  #current = -1;
  #frame = 0;

  // onSelect(element): the reader picked that heading.
  constructor({ panel, list, scroller, onSelect }) {
    this.#panel = panel;
    this.#list = list;
    this.#scroller = scroller;
    this.#onSelect = onSelect;
    scroller.addEventListener('scroll', () => this.#schedule(), { passive: true });
  }

  setOpen(open) {
    this.#panel.hidden = !open;
    if (open) this.#schedule();
  }

  set(headings) {
    const same = this.#sameEntries(headings);
    this.#headings = headings;
    // A reload rarely touches the headings: the list stays, its buttons lead to the new elements.
    if (same) {
      this.#schedule();
      return;
    }
    this.#current = -1;
    this.#items = headings.map((heading, index) => {
      const item = document.createElement('li');
      item.className = `outline-item outline-level-${heading.level}`;
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = heading.text;
      button.addEventListener('click', () => this.#onSelect(this.#headings[index].element));
      item.append(button);
      return item;
    });
    if (this.#items.length === 0) {
      const empty = document.createElement('li');
      empty.className = 'outline-empty';
      empty.dataset.i18n = 'outlineEmpty';
      empty.textContent = t('outlineEmpty');
      this.#list.replaceChildren(empty);
    } else {
      this.#list.replaceChildren(...this.#items);
    }
    this.#schedule();
  }

  #sameEntries(headings) {
    return headings.length > 0 && headings.length === this.#headings.length &&
      headings.every((heading, index) => heading.level === this.#headings[index].level && heading.text === this.#headings[index].text);
  }

  #schedule() {
    if (this.#frame || this.#panel.hidden) return;
    this.#frame = requestAnimationFrame(() => {
      this.#frame = 0;
      this.#mark(this.#readingIndex());
    });
  }

  // Headings are in document order, so the last one above the line is found by halving.
  #readingIndex() {
    const line = this.#scroller.getBoundingClientRect().top + READING_LINE;
    let low = 0;
    let high = this.#headings.length - 1;
    let found = -1;
    while (low <= high) {
      const middle = (low + high) >> 1;
      if (this.#headings[middle].element.getBoundingClientRect().top <= line) {
        found = middle;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    return found;
  }

  #mark(index) {
    if (index === this.#current) return;
    this.#items[this.#current]?.firstElementChild.removeAttribute('aria-current');
    this.#current = index;
    const button = this.#items[index]?.firstElementChild;
    if (!button) return;
    button.setAttribute('aria-current', 'location');
    // Only the panel moves; scrollIntoView would move every scrollable ancestor too.
    const item = button.getBoundingClientRect();
    const panel = this.#panel.getBoundingClientRect();
    if (item.top < panel.top) this.#panel.scrollTop -= panel.top - item.top + 24;
    else if (item.bottom > panel.bottom) this.#panel.scrollTop += item.bottom - panel.bottom + 24;
  }
}
