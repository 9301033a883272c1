// Shows host documents: one render at a time, the reader's place kept across reloads,
// back/forward and re-renders.
import { renderDocument } from '../render/index.js';
import { DOCUMENT_ORIGIN } from './host.js';
import { t } from './i18n.js';
import { scrollBehavior } from './theme.js';
import { Landing } from './landing.js';
import { PositionMemory, captureAnchor, findFragment, restoreAnchor } from './position.js';

const isTextDocument = (name) => /\.txt$/i.test(name);

export class Reader {
  #scroller;
  #container;
  #settings;
  #positions = new PositionMemory();
  #landing;
  #controller = null;
  #message = null;
  #headings = [];
  #listeners = { document: [], rendered: [], failed: [] };
  #userMoved = false;

  constructor({ scroller, container, settings }) {
    this.#scroller = scroller;
    this.#container = container;
    this.#settings = settings;
    this.#landing = new Landing(scroller);
    // A place restored after the reader has started moving would pull them back.
    for (const type of ['wheel', 'pointerdown', 'keydown', 'touchstart']) {
      scroller.addEventListener(type, () => { this.#userMoved = true; }, { passive: true });
    }
  }

  get message() {
    return this.#message;
  }

  on(type, listener) {
    this.#listeners[type].push(listener);
  }

  #emit(type, ...values) {
    for (const listener of this.#listeners[type]) listener(...values);
  }

  #anchor() {
    return captureAnchor(this.#scroller, this.#container, this.#headings);
  }

  // A new host document: where to put the reader follows from how it came.
  show(message) {
    const previous = this.#message;
    const here = previous ? this.#anchor() : null;
    if (previous?.navigationId !== undefined) this.#positions.remember(previous.navigationId, here);
    this.#message = message;
    this.#emit('document', message);
    this.#render(this.#placeFor(message, previous, here));
  }

  // Same document, new presentation (a setting changed): the reader stays where they are.
  rerender() {
    if (this.#message) this.#render({ anchor: this.#anchor() });
  }

  // Zoom and text size change the layout only; the place is kept by content.
  present({ zoom, fontSize }) {
    const anchor = this.#message ? this.#anchor() : null;
    this.#container.style.zoom = String(zoom / 100);
    this.#container.style.fontSize = `${fontSize}px`;
    if (this.#message) restoreAnchor(this.#scroller, this.#container, anchor);
  }

  // A heading of the outline: the reader sees the move, and nothing puts them back.
  goTo(element) {
    this.#userMoved = true;
    this.#landing.land(element, scrollBehavior());
  }

  // A link inside the document, as a heading of the outline.
  goToFragment(fragment) {
    const target = findFragment(this.#container, fragment);
    if (target) this.goTo(target);
  }

  #placeFor(message, previous, here) {
    if (message.historyNavigation && message.navigationId !== undefined) {
      const remembered = this.#positions.recall(message.navigationId);
      if (remembered !== undefined) return { anchor: remembered };
    }
    if (message.fragment) return { fragment: message.fragment };
    if (message.modified && previous?.path === message.path) return { anchor: here, reload: true };
    return { anchor: null };
  }

  #place(place) {
    if (!place.fragment) {
      restoreAnchor(this.#scroller, this.#container, place.anchor);
      return;
    }
    const target = findFragment(this.#container, place.fragment);
    if (target) this.#landing.land(target);
  }

  async #render(place) {
    this.#controller?.abort();
    const controller = new AbortController();
    this.#controller = controller;
    this.#headings = [];
    this.#userMoved = false;
    const message = this.#message;
    const values = this.#settings.values;
    const placeReader = () => {
      if (!controller.signal.aborted && !this.#userMoved) this.#place(place);
    };
    document.body.dataset.hasDocument = '';
    this.#container.setAttribute('aria-busy', 'true');
    try {
      const result = await renderDocument({
        content: message.content,
        kind: isTextDocument(message.name) ? 'text' : 'markdown',
        imageBaseUrl: message.imageBaseUrl ?? DOCUMENT_ORIGIN,
        deferImages: message.snapshotId !== undefined,
        allowRemoteImages: values.allowRemoteImages,
        remoteImageSites: values.remoteImageSites,
        wrap: values.wrap,
      }, this.#container, {
        signal: controller.signal,
        reuse: place.reload === true,
        onFirstScreen: placeReader,
        labels: {
          copyCode: t('copyCode'),
          remoteImageBlocked: t('remoteImageBlocked'),
          allowImagesFrom: t('allowImagesFrom'),
          frontMatter: t('frontMatter'),
        },
      });
      if (controller.signal.aborted) return;
      this.#headings = result.headings;
      // Content inserted after the first screen may hold the place, or move it.
      placeReader();
      this.#container.setAttribute('aria-busy', 'false');
      this.#emit('rendered', message, result);
    } catch (error) {
      if (controller.signal.aborted) return;
      this.#showAsText(message);
      this.#container.setAttribute('aria-busy', 'false');
      this.#emit('failed', error);
    }
  }

  // Last resort for a document the renderer cannot take: its text, untouched.
  #showAsText(message) {
    const text = document.createElement('pre');
    text.className = 'render-fallback';
    text.textContent = message.content;
    this.#container.replaceChildren(text);
  }
}
