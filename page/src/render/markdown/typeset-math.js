import katex from 'katex';
import { escapeHtml } from './escape.js';

// HTML output only: a smaller DOM, and no MathML for the sanitiser to reason
// about. Screen readers get the TeX source as the label instead.
const KATEX_OPTIONS = { throwOnError: false, strict: 'ignore', trust: false, output: 'html' };

// KaTeX's time grows with the square of a formula's length (runs of letters
// are merged one splice at a time), and a macro that repeats its argument
// turns a few hundred characters into minutes of work. Such TeX stays TeX.
const MAX_TEX_CHARS = 8000;
const DEFINES_MACRO = /\\(?:[gex]?def|let|futurelet|(?:re)?newcommand|providecommand)(?![A-Za-z])/;

export function renderMath(tex, displayMode) {
  if (tex.length > MAX_TEX_CHARS || DEFINES_MACRO.test(tex)) return `<code class="math-error">${escapeHtml(tex)}</code>`;
  try {
    return `<span role="img" aria-label="${escapeHtml(tex)}">${katex.renderToString(tex, { ...KATEX_OPTIONS, displayMode })}</span>`;
  } catch {
    // KaTeX reports bad TeX inline; this is for what escapes it (deep nesting overflowing the stack).
    return `<code class="math-error">${escapeHtml(tex)}</code>`;
  }
}
