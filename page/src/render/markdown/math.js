import katex from 'katex';
import { escapeHtml } from './escape.js';
import { mathBlock } from './math-block.js';

// $…$ and $$…$$ rendered with KaTeX at parse time. Dollar signs are common in
// prose ("$5 and $6"), so inline math follows the conservative rule: the
// opening $ is followed by a non-space, the first unescaped $ after it closes,
// and only when it has a non-space before it and no digit after it.
// HTML output only: a smaller DOM, and no MathML for the sanitiser to reason
// about. Screen readers get the TeX source as the label instead.
const KATEX_OPTIONS = { throwOnError: false, strict: 'ignore', trust: false, output: 'html' };

function isSpace(code) {
  return code === 0x20 || code === 0x09 || code === 0x0a;
}

function isDigit(code) {
  return code >= 0x30 && code <= 0x39;
}

function findClose(src, from, max, delimiter) {
  for (let pos = src.indexOf(delimiter, from); pos !== -1 && pos < max; pos = src.indexOf(delimiter, pos + 1)) {
    let backslashes = 0;
    while (src.charCodeAt(pos - 1 - backslashes) === 0x5c) backslashes++;
    if (backslashes % 2 === 0) return pos;
  }
  return -1;
}

function mathInline(state, silent) {
  const { src, pos, posMax } = state;
  if (src.charCodeAt(pos) !== 0x24) return false;
  const display = src.charCodeAt(pos + 1) === 0x24;
  const delimiter = display ? '$$' : '$';
  const start = pos + delimiter.length;
  if (start >= posMax || (!display && isSpace(src.charCodeAt(start)))) return false;
  const end = findClose(src, start, posMax, delimiter);
  if (end === -1 || !src.slice(start, end).trim()) return false;
  if (!display && (isSpace(src.charCodeAt(end - 1)) || isDigit(src.charCodeAt(end + 1)))) return false;
  if (!silent) {
    const token = state.push('math_inline', 'math', 0);
    token.content = src.slice(start, end);
    token.markup = delimiter;
    token.meta = { display };
  }
  state.pos = end + delimiter.length;
  return true;
}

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

// KaTeX markup is about twenty times the size of its TeX, and parsing it is
// the page's largest cost; past the first screen, formulas travel as TeX and
// are typeset when they come near the screen.
export function mathHtml(tex, display, env) {
  if (!env.deferMath) return renderMath(tex, display);
  return `<span class="math-${display ? 'display' : 'inline'}">${escapeHtml(tex)}</span>`;
}

export function mathPlugin(md) {
  md.inline.ruler.after('escape', 'math_inline', mathInline);
  md.block.ruler.after('fence', 'math_block', mathBlock, { alt: [] });
  md.renderer.rules.math_inline = (tokens, idx, options, env) =>
    mathHtml(tokens[idx].content, tokens[idx].meta.display, env);
  md.renderer.rules.math_block = (tokens, idx, options, env, self) =>
    `<div class="math-block"${self.renderAttrs(tokens[idx])}>${mathHtml(tokens[idx].content, true, env)}</div>\n`;
}
