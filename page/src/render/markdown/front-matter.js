import { escapeHtml as escape } from './escape.js';

// A YAML block at the very top ("---" ... "---" or "...") is metadata, shown
// as a small collapsible table, never as text. It is read with the `parseYaml` the
// render was given (parse-yaml.js); the table has a cell budget.
const MAX_CELLS = 500;
const MAX_TEXT = 2000;

// Whether the text's first line opens a metadata block; what follows decides whether one closes.
export function opensWithMetadata(text) {
  const firstLineEnd = text.search(/[\r\n]/);
  return (firstLineEnd < 0 ? text : text.slice(0, firstLineEnd)).trimEnd() === '---';
}

function frontMatterRule(state, startLine, endLine, silent) {
  if (startLine !== 0 || state.parentType !== 'root' || state.sCount[0] !== 0) return false;
  if (!opensWithMetadata(state.src)) return false;
  let line = 1;
  for (; line < endLine; line++) {
    const text = state.src.slice(state.bMarks[line], state.eMarks[line]).trimEnd();
    if (text === '---' || text === '...') break;
  }
  if (line >= endLine) return false;
  if (silent) return true;
  const token = state.push('front_matter', '', 0);
  token.block = true;
  token.map = [0, line + 1];
  token.content = state.src.slice(state.bMarks[1], state.bMarks[line]);
  token.meta = parse(token.content, state.env.parseYaml);
  state.env.frontMatter = token.meta.value;
  state.line = line + 1;
  return true;
}

function parse(text, parseYaml) {
  if (!text.trim()) return { value: null };
  // Without a parser (its module failed to load) the block still stays out of the text.
  if (!parseYaml) return { value: null, error: 'Metadata could not be read.' };
  try {
    return { value: parseYaml(text) ?? null };
  } catch (error) {
    return { value: null, error: String(error?.message ?? error).split('\n')[0] };
  }
}

function renderValue(value, budget) {
  if (budget.cells-- <= 0) return '…';
  if (value === null || typeof value !== 'object') {
    const text = String(value);
    return escape(text.length > MAX_TEXT ? `${text.slice(0, MAX_TEXT)}…` : text);
  }
  if (Array.isArray(value)) {
    if (value.every((item) => item === null || typeof item !== 'object')) {
      return value.map((item) => renderValue(item, budget)).join(', ');
    }
    return `<ol>${value.map((item) => `<li>${renderValue(item, budget)}</li>`).join('')}</ol>`;
  }
  let rows = '';
  for (const [key, item] of Object.entries(value)) {
    if (budget.cells <= 0) break;
    rows += `<tr><th scope="row">${escape(key)}</th><td>${renderValue(item, budget)}</td></tr>`;
  }
  return `<table>${rows}</table>`;
}

export function frontMatterPlugin(md) {
  md.block.ruler.before('table', 'front_matter', frontMatterRule);
  md.renderer.rules.front_matter = (tokens, idx, options, env, self) => {
    const token = tokens[idx];
    const { value, error } = token.meta;
    let body;
    if (error !== undefined) {
      // Unreadable metadata stays visible as its source, apart from the document text.
      body = `<p class="front-matter-error">${escape(error)}</p><pre><code>${escape(token.content)}</code></pre>`;
    } else if (value === null) {
      return '';
    } else {
      body = renderValue(value, { cells: MAX_CELLS });
    }
    const summary = escape(env.labels?.frontMatter ?? 'Metadata');
    return `<details class="front-matter"${self.renderAttrs(token)}><summary>${summary}</summary>${body}</details>\n`;
  };
}
