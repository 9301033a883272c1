import { HOST_TEXTS, STRINGS } from './strings.js';

const LANGUAGES = Object.keys(STRINGS);
let language = 'ja';

export function t(key, values = {}) {
  const text = STRINGS[language][key] ?? STRINGS.ja[key] ?? key;
  return text.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));
}

// A text the host sent: the interface language's own for a code it knows, else the host's.
export function hostText(code, text) {
  const own = HOST_TEXTS[language];
  return own && typeof code === 'string' && Object.hasOwn(own, code) ? own[code] : text;
}

// Static markup names its texts with data attributes, so a language switch is one pass.
export function setLanguage(next) {
  language = LANGUAGES.includes(next) ? next : 'ja';
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-i18n]')) {
    element.textContent = t(element.dataset.i18n);
  }
  for (const element of document.querySelectorAll('[data-i18n-label]')) {
    const label = t(element.dataset.i18nLabel);
    element.setAttribute('aria-label', label);
    if (element instanceof HTMLButtonElement) {
      element.title = element.dataset.shortcut ? `${label} (${element.dataset.shortcut})` : label;
    }
  }
  for (const element of document.querySelectorAll('[data-i18n-placeholder]')) {
    element.placeholder = t(element.dataset.i18nPlaceholder);
  }
}
