import { createSlugger } from './slugs.js';

// Gives every heading its slug id and records it for the outline. The slugger
// lives in env so ids stay unique across all pieces of one document.
const TEXT_TYPES = new Set(['text', 'text_special', 'code_inline', 'math_inline']);

function plainText(children) {
  let text = '';
  for (const child of children) {
    // What GitHub takes from the heading's text content: images add nothing.
    if (TEXT_TYPES.has(child.type)) text += child.content;
  }
  return text;
}

function headingIds(state) {
  const env = state.env;
  env.slug ??= createSlugger();
  env.headings ??= [];
  const tokens = state.tokens;
  for (let i = 0; i < tokens.length; i++) {
    const token = tokens[i];
    if (token.type !== 'heading_open') continue;
    const text = plainText(tokens[i + 1].children ?? []).trim();
    const id = env.slug(text);
    if (id) token.attrSet('id', id);
    env.headings.push({ level: Number(token.tag.slice(1)), text, id, line: token.map[0] });
  }
}

export function headingsPlugin(md) {
  md.core.ruler.push('heading_ids', headingIds);
}
