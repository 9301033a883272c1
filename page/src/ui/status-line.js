import { t } from './i18n.js';

export class StatusLine {
  #name;
  #details;
  #message = null;

  constructor({ name, details }) {
    this.#name = name;
    this.#details = details;
  }

  show(message) {
    this.#message = message;
    this.refresh();
  }

  // Also after a language switch: part of the line is the page's own text.
  refresh() {
    const message = this.#message;
    if (!message) return;
    this.#name.textContent = message.name;
    this.#name.title = message.path;
    this.#details.textContent = [message.encoding, message.manualReload ? t('manualReload') : null]
      .filter(Boolean).join(' · ');
    document.title = `${message.name} — Kestrune`;
  }
}
