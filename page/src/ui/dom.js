import { t } from './i18n.js';

export function closeButton(className, onClick) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = className;
  button.setAttribute('aria-label', t('close'));
  button.title = t('close');
  button.textContent = '×';
  button.addEventListener('click', onClick);
  return button;
}

export function paragraph(className, text) {
  const element = document.createElement('p');
  element.className = className;
  element.textContent = text;
  return element;
}
