import names from 'markdown-it-emoji/lib/data/full.mjs';

// GitHub's emoji shortcodes (":tada:") become the emoji itself. Only plain
// text is touched: code keeps its colons, and so does the text of a link
// found in the prose (it is the address). An escaped colon keeps the code.
const SHORTCODE = /:([a-z0-9_+-]+):/g;

function replaceCodes(text) {
  return text.replace(SHORTCODE, (code, name) => (Object.hasOwn(names, name) ? names[name] : code));
}

function emoji(state) {
  for (const block of state.tokens) {
    if (block.type !== 'inline' || !block.content.includes(':')) continue;
    let autolink = 0;
    for (const token of block.children) {
      if ((token.type === 'link_open' || token.type === 'link_close') && token.info === 'auto') autolink += token.nesting;
      else if (token.type === 'text' && !autolink) token.content = replaceCodes(token.content);
    }
  }
}

export function emojiPlugin(md) {
  // Before text_join, which would merge an escaped colon back into the text.
  md.core.ruler.before('text_join', 'emoji', emoji);
}
