// Short-lived messages: host errors and status texts, and the page's own.
import { closeButton, paragraph } from './dom.js';

const SHOWN = { status: 5000, error: 12000 };
const MOST = 4;

export class Toasts {
  #element;

  constructor(element) {
    this.#element = element;
  }

  show(text, kind) {
    const toast = document.createElement('div');
    toast.className = `toast toast-${kind}`;
    toast.setAttribute('role', kind === 'error' ? 'alert' : 'status');
    toast.append(paragraph('toast-text', text), closeButton('toast-close', () => toast.remove()));
    this.#element.append(toast);
    while (this.#element.childElementCount > MOST) this.#element.firstElementChild.remove();
    setTimeout(() => toast.remove(), SHOWN[kind]);
  }
}
