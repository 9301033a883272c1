// Rendered HTML in a comparable form: our additions removed (source lines,
// heading ids, the code-block wrapper with its copy button, the
// task-list classes), table alignment written one way, attributes in name
// order, whitespace between tags ignored.
import { JSDOM } from 'jsdom';

const { document } = new JSDOM('').window;
const OWN_CLASSES = ['task-list-item', 'contains-task-list', 'task-list-item-checkbox'];

function sortAttributes(element) {
  const attributes = [...element.attributes].map(({ name, value }) => [name, value]).sort(([a], [b]) => a.localeCompare(b));
  for (const [name] of attributes) element.removeAttribute(name);
  for (const [name, value] of attributes) element.setAttribute(name, value);
}

function removeOurs(root) {
  for (const element of root.querySelectorAll('[data-line]')) element.removeAttribute('data-line');
  for (const heading of root.querySelectorAll('h1, h2, h3, h4, h5, h6')) heading.removeAttribute('id');
  for (const block of root.querySelectorAll('div.code-block')) block.replaceWith(block.querySelector('pre'));
  for (const element of root.querySelectorAll(OWN_CLASSES.map((name) => `.${name}`).join())) {
    element.classList.remove(...OWN_CLASSES);
    if (!element.classList.length) element.removeAttribute('class');
  }
  for (const cell of root.querySelectorAll('th[style], td[style]')) {
    const align = /^text-align:\s*(\w+);?$/.exec(cell.getAttribute('style'));
    if (!align) continue;
    cell.removeAttribute('style');
    cell.setAttribute('align', align[1]);
  }
}

export function canonical(html, ours) {
  const template = document.createElement('template');
  template.innerHTML = html;
  if (ours) removeOurs(template.content);
  for (const element of template.content.querySelectorAll('*')) sortAttributes(element);
  return template.innerHTML.replace(/>\s+</g, '><').trim();
}
