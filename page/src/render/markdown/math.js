import { escapeHtml } from './escape.js';
import { mathBlock } from './math-block.js';

// $…$ and $$…$$, typeset at parse time when the caller hands a typesetter in
// (typeset-math.js), else left as TeX for the page to typeset later. Dollar
// signs are common in prose ("$5 and $6"), so inline math follows the
// conservative rule: the
// opening $ is followed by a non-space, the first unescaped $ after it closes,
// and only when it has a non-space before it and no digit after it.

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

// KaTeX markup is about twenty times the size of its TeX, and parsing it is
// the page's largest cost; past the first screen, formulas travel as TeX and
// are typeset when they come near the screen.
export function mathHtml(tex, display, env) {
  if (!env.deferMath && env.typesetMath) return env.typesetMath(tex, display);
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
