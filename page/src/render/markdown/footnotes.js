import footnote from 'markdown-it-footnote';

// Footnote syntax comes from markdown-it-footnote; the list at the end is built
// here instead. The plugin's own tail concatenates the token array once per
// footnote (quadratic: 5 MiB with many notes took seconds), and it would run per
// piece, restarting the numbering. Definitions are set aside piece by piece and
// the list is rendered once, after the last piece.

function anchorName(meta) {
  return meta.subId > 0 ? `${meta.id + 1}:${meta.subId}` : String(meta.id + 1);
}

function link(href, attrs, text) {
  return `<a href="${href}"${attrs}>${text}</a>`;
}

function renderRef(tokens, idx) {
  const meta = tokens[idx].meta;
  const caption = meta.subId > 0 ? `[${meta.id + 1}:${meta.subId}]` : `[${meta.id + 1}]`;
  return `<sup class="footnote-ref">${link(`#fn${meta.id + 1}`, ` id="fnref${anchorName(meta)}"`, caption)}</sup>`;
}

function renderAnchor(tokens, idx) {
  // U+FE0E keeps the arrow from turning into an emoji.
  return ` ${link(`#fnref${anchorName(tokens[idx].meta)}`, ' class="footnote-backref"', '\u21a9\uFE0E')}`;
}

export function footnotesPlugin(md) {
  md.use(footnote);
  md.core.ruler.disable('footnote_tail');
  md.renderer.rules.footnote_ref = renderRef;
  md.renderer.rules.footnote_anchor = renderAnchor;
  // A long list comes in several parts, each a list going on with the numbering.
  md.renderer.rules.footnote_block_open = (tokens, idx) => (tokens[idx].meta?.start
    ? `<section class="footnotes footnotes-continued" data-footnotes>\n<ol class="footnotes-list" start="${tokens[idx].meta.start}">\n`
    : '<section class="footnotes" data-footnotes>\n<ol class="footnotes-list">\n');
  md.renderer.rules.footnote_open = (tokens, idx) =>
    `<li id="fn${tokens[idx].meta.id + 1}" class="footnote-item">`;
}

// Removes the definitions from one piece's tokens, keeping their content by label.
export function takeDefinitions(tokens, definitions) {
  const kept = [];
  let current = null;
  for (const token of tokens) {
    if (token.type === 'footnote_reference_open') {
      current = [];
      definitions.set(token.meta.label, current);
    } else if (token.type === 'footnote_reference_close') {
      current = null;
    } else if (current) {
      current.push(token);
    } else {
      kept.push(token);
    }
  }
  return kept;
}

// About how much source a note's text is, for cutting a long list in parts.
export function noteSize(note, definitions) {
  if (note.tokens) return note.content.length;
  let size = 0;
  for (const token of definitions.get(note.label) ?? []) size += token.content?.length ?? 0;
  return size;
}

// The footnote list in order of first reference, or no tokens when nothing was
// referenced; the notes [from, to) of it when given.
export function footnoteListTokens(env, definitions, Token, from = 0, to = env.footnotes?.list?.length ?? 0) {
  const list = env.footnotes?.list;
  if (!list?.length) return [];
  const out = [new Token('footnote_block_open', '', 1)];
  if (from > 0) out[0].meta = { start: from + 1 };
  for (let id = from; id < to; id++) {
    const note = list[id];
    const open = new Token('footnote_open', '', 1);
    open.meta = { id, label: note.label };
    out.push(open);
    if (note.tokens) {
      // An inline note ^[...] carries its own parsed content.
      const paragraph = new Token('paragraph_open', 'p', 1);
      paragraph.block = true;
      const inline = new Token('inline', '', 0);
      inline.children = note.tokens;
      inline.content = note.content;
      const close = new Token('paragraph_close', 'p', -1);
      close.block = true;
      out.push(paragraph, inline, close);
    } else {
      for (const token of definitions.get(note.label) ?? []) out.push(token);
    }
    // Back links go inside the last paragraph, as in the plugin's own output.
    const last = out[out.length - 1].type === 'paragraph_close' ? out.pop() : null;
    for (let subId = 0; subId < Math.max(note.count ?? 0, 1); subId++) {
      const anchor = new Token('footnote_anchor', '', 0);
      anchor.meta = { id, subId, label: note.label };
      out.push(anchor);
    }
    if (last) out.push(last);
    out.push(new Token('footnote_close', '', -1));
  }
  out.push(new Token('footnote_block_close', '', -1));
  return out;
}
