// Quiet notes about the shown document, above its text; gone with the next document.
import { closeButton, paragraph } from './dom.js';

export class Banner {
  #element;

  constructor(element) {
    this.#element = element;
  }

  clear() {
    this.#element.replaceChildren();
    this.#element.hidden = true;
  }

  add(text) {
    const note = document.createElement('div');
    note.className = 'banner-note';
    note.append(paragraph('banner-text', text), closeButton('banner-close', () => {
      note.remove();
      this.#element.hidden = this.#element.childElementCount === 0;
    }));
    this.#element.append(note);
    this.#element.hidden = false;
  }
}
