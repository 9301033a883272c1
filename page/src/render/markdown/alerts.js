// GitHub alerts: a top-level quote whose first line is exactly [!NOTE], [!TIP],
// [!IMPORTANT], [!WARNING] or [!CAUTION]. Runs before inline parsing, so the
// marker never reaches the text.
const KINDS = new Map([
  ['NOTE', 'Note'], ['TIP', 'Tip'], ['IMPORTANT', 'Important'], ['WARNING', 'Warning'], ['CAUTION', 'Caution'],
]);
const MARKER = /^\[!([A-Za-z]+)\][ \t]*(?:\n|$)/;

function alerts(state) {
  const tokens = state.tokens;
  for (let i = 0; i + 2 < tokens.length; i++) {
    const open = tokens[i];
    if (open.type !== 'blockquote_open' || open.level !== 0) continue;
    if (tokens[i + 1].type !== 'paragraph_open' || tokens[i + 2].type !== 'inline') continue;
    const inline = tokens[i + 2];
    const match = MARKER.exec(inline.content);
    const title = match && KINDS.get(match[1].toUpperCase());
    if (!title) continue;
    const rest = inline.content.slice(match[0].length);
    // A quote holding only the marker is an ordinary quote on GitHub too.
    if (!rest.trim() && tokens[i + 3]?.type === 'paragraph_close' && tokens[i + 4]?.type === 'blockquote_close') continue;
    inline.content = rest;
    if (!rest.trim()) {
      tokens[i + 1].hidden = true;
      tokens[i + 3].hidden = true;
    }
    open.type = 'alert_open';
    open.meta = { kind: match[1].toLowerCase(), title };
    let close = i + 1;
    while (tokens[close].type !== 'blockquote_close' || tokens[close].level !== 0) close++;
    tokens[close].type = 'alert_close';
  }
}

export function alertsPlugin(md) {
  md.core.ruler.before('inline', 'alerts', alerts);
  md.renderer.rules.alert_open = (tokens, idx, options, env, self) => {
    const { kind, title } = tokens[idx].meta;
    return `<div class="markdown-alert markdown-alert-${kind}"${self.renderAttrs(tokens[idx])}>` +
      `<p class="markdown-alert-title">${title}</p>\n`;
  };
  md.renderer.rules.alert_close = () => '</div>\n';
}
