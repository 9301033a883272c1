// A drop-down menu under a toolbar button, usable with the keyboard alone.
const open = new Set();

export function closeMenus() {
  if (open.size === 0) return false;
  for (const menu of [...open]) menu.close(true);
  return true;
}

document.addEventListener('pointerdown', (event) => {
  for (const menu of [...open]) {
    if (!menu.contains(event.target)) menu.close(false);
  }
});

export class Menu {
  #button;
  #element;
  #build;

  // build() fills the menu each time it opens and returns its items.
  constructor({ button, element, build }) {
    this.#button = button;
    this.#element = element;
    this.#build = build;
    button.setAttribute('aria-haspopup', 'menu');
    button.setAttribute('aria-expanded', 'false');
    button.addEventListener('click', () => (this.isOpen ? this.close(true) : this.open()));
    element.addEventListener('keydown', (event) => this.#key(event));
    element.addEventListener('click', (event) => {
      if (event.target instanceof Element && event.target.closest('[role^="menuitem"]')) this.close(true);
    });
  }

  get isOpen() {
    return open.has(this);
  }

  contains(node) {
    return this.#element.contains(node) || this.#button.contains(node);
  }

  open() {
    closeMenus();
    const items = this.#build();
    const box = this.#button.getBoundingClientRect();
    this.#element.style.top = `${box.bottom + 4}px`;
    this.#element.style.left = `${Math.max(8, Math.min(box.left, window.innerWidth - 288))}px`;
    this.#element.hidden = false;
    this.#button.setAttribute('aria-expanded', 'true');
    open.add(this);
    (items.find((item) => item.getAttribute('aria-checked') === 'true') ?? items[0])?.focus();
  }

  close(returnFocus) {
    if (!open.delete(this)) return;
    this.#element.hidden = true;
    this.#button.setAttribute('aria-expanded', 'false');
    if (returnFocus) this.#button.focus();
  }

  #key(event) {
    const items = [...this.#element.querySelectorAll('[role^="menuitem"]:not([aria-disabled="true"])')];
    const index = items.indexOf(document.activeElement);
    const moves = { ArrowDown: index + 1, ArrowUp: index - 1, Home: 0, End: items.length - 1 };
    if (event.key in moves && items.length > 0) {
      event.preventDefault();
      items[(moves[event.key] + items.length) % items.length].focus();
    } else if (event.key === 'Tab') {
      this.close(false);
    }
  }
}

export function menuItem({ text, role = 'menuitem', checked, title, disabled = false, onSelect }) {
  const item = document.createElement('button');
  item.type = 'button';
  item.className = 'menu-item';
  item.setAttribute('role', role);
  if (checked !== undefined) item.setAttribute('aria-checked', String(checked));
  item.textContent = text;
  if (title) item.title = title;
  if (disabled) item.setAttribute('aria-disabled', 'true');
  else item.addEventListener('click', onSelect);
  return item;
}
