import hljs from 'highlight.js/lib/common';

// Syntax highlighting with the language the fence names, never guessed: guessing
// costs about twenty times as much and guesses wrong on short snippets. The
// common languages are in the page; the rest arrive in one chunk on first need.
let allLanguages = null;

function loadAllLanguages() {
  allLanguages ??= import('highlight.js').then(() => true, () => false);
  return allLanguages;
}

function languageOf(code) {
  return /(?:^|\s)language-(\S+)/.exec(code.className)?.[1] ?? '';
}

// Highlights one code element once; resolves when done (or skipped).
export async function highlightCode(code) {
  if (code.dataset.highlighted !== undefined) return;
  code.dataset.highlighted = '';
  const language = languageOf(code);
  // Huge blocks arrive in segments and stay plain: highlighting them would be one long task.
  if (!language || code.firstElementChild) return;
  if (!hljs.getLanguage(language) && !(await loadAllLanguages())) return;
  if (!hljs.getLanguage(language)) return;
  code.innerHTML = hljs.highlight(code.textContent, { language, ignoreIllegals: true }).value;
  code.classList.add('hljs');
}
