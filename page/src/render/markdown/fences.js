import { escapeHtml } from './escape.js';
import { mathHtml } from './math.js';
import { OWN_BLOCK_ATTRIBUTE } from './own-blocks.js';

// Code blocks become div.code-block > button.code-copy + pre > code. Highlighting
// happens later on the page, only near the viewport, from the language class.
// "mermaid" blocks keep their source for the diagram loader; "math" blocks are display math.

// A huge block is laid out a segment at a time (each skipped while off
// screen); one pre of 100,000 lines would hold the page for a second.
const SEGMENTED_CHARS = 64 * 1024;
const SEGMENT_CHARS = 16 * 1024;

function segments(code) {
  if (code.length <= SEGMENTED_CHARS) return escapeHtml(code);
  let html = '';
  for (let start = 0; start < code.length;) {
    const newline = code.indexOf('\n', start + SEGMENT_CHARS);
    const end = newline === -1 ? code.length : newline + 1;
    const text = code.slice(start, end);
    const lines = text.split('\n').length;
    html += `<span class="code-segment" style="--estimated-lines:${lines}">${escapeHtml(text)}</span>`;
    start = end;
  }
  return html;
}

function codeBlock(token, lang, env, self) {
  const label = escapeHtml(env.labels?.copyCode ?? 'Copy');
  const language = lang ? ` class="language-${escapeHtml(lang)}"` : '';
  const own = env.mark ? ` ${OWN_BLOCK_ATTRIBUTE}="${escapeHtml(env.mark)}"` : '';
  return `<div class="code-block"${own}${self.renderAttrs(token)}>` +
    `<button type="button" class="code-copy" aria-label="${label}">${label}</button>` +
    `<pre><code${language}>${segments(token.content)}</code></pre></div>\n`;
}

export function fencesPlugin(md) {
  md.renderer.rules.fence = (tokens, idx, options, env, self) => {
    const token = tokens[idx];
    const lang = md.utils.unescapeAll(token.info).trim().split(/\s+/)[0];
    switch (lang.toLowerCase()) {
      case 'mermaid':
        return `<div class="mermaid-block"${self.renderAttrs(token)}><pre class="mermaid-source">${escapeHtml(token.content)}</pre></div>\n`;
      case 'math':
        return `<div class="math-block"${self.renderAttrs(token)}>${mathHtml(token.content, true, env)}</div>\n`;
      default:
        return codeBlock(token, lang, env, self);
    }
  };
  md.renderer.rules.code_block = (tokens, idx, options, env, self) => codeBlock(tokens[idx], '', env, self);
}
