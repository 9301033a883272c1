// Syntax highlighting with the language the fence names, never guessed: guessing
// costs about twenty times as much and guesses wrong on short snippets. The
// common languages arrive with the first code block (not with the page: they
// would hold up its start), the rest in one chunk on first need.
let common = null;
let allLanguages = null;

function loadCommon() {
  common ??= import('highlight.js/lib/common').then((module) => module.default);
  return common;
}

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
  const hljs = await loadCommon().catch(() => null);
  if (!hljs) return;
  if (!hljs.getLanguage(language) && !(await loadAllLanguages())) return;
  if (!hljs.getLanguage(language)) return;
  code.innerHTML = hljs.highlight(code.textContent, { language, ignoreIllegals: true }).value;
  code.classList.add('hljs');
}
