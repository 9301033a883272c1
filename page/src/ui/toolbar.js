// The toolbar's state: back, forward and the document commands follow the host; two of
// its buttons open menus (recent files, theme).
import { recentEntries } from './host-messages.js';
import { post } from './host.js';
import { t } from './i18n.js';
import { Menu, menuItem } from './menu.js';

const NEEDS_DOCUMENT = ['reload', 'find', 'exportHtml', 'print', 'zoomIn', 'zoomOut', 'zoomReset'];

export class Toolbar {
  #element;
  #recent = [];

  constructor({ element, menus, settings }) {
    this.#element = element;
    new Menu({
      button: this.#button('recent'),
      element: menus.recent,
      build: () => this.#fill(menus.recent, this.#recentItems()),
    });
    new Menu({
      button: this.#button('theme'),
      element: menus.theme,
      build: () => this.#fill(menus.theme, ['light', 'dark', 'system'].map((theme) => menuItem({
        text: t(`theme${theme[0].toUpperCase()}${theme.slice(1)}`),
        role: 'menuitemradio',
        checked: settings.values.theme === theme,
        onSelect: () => settings.change({ theme }),
      }))),
    });
    this.setNavigation({ canGoBack: false, canGoForward: false });
    this.setDocument(false);
  }

  setNavigation({ canGoBack, canGoForward }) {
    this.#button('back').disabled = !canGoBack;
    this.#button('forward').disabled = !canGoForward;
  }

  setDocument(shown) {
    for (const name of NEEDS_DOCUMENT) this.#button(name).disabled = !shown;
  }

  setRecent(list) {
    this.#recent = recentEntries(list);
  }

  setZoom(percent) {
    this.#button('zoomReset').textContent = `${percent}%`;
  }

  setOutlineOpen(open) {
    this.#button('outline').setAttribute('aria-pressed', String(open));
  }

  #button(name) {
    return this.#element.querySelector(`[data-command="${name}"], [data-menu="${name}"]`);
  }

  #recentItems() {
    if (this.#recent.length === 0) {
      return [menuItem({ text: t('recentEmpty'), disabled: true })];
    }
    return this.#recent.map((entry) => menuItem({
      text: entry.name ?? entry.path,
      title: entry.path,
      onSelect: () => post({ type: 'openRecent', path: entry.path }),
    }));
  }

  #fill(menu, items) {
    menu.replaceChildren(...items);
    return items;
  }
}
