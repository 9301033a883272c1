// GitHub strikethrough: a run of one or two tildes opens or closes, and only
// a run of the same length closes it; three or more tildes are plain text.
const TILDE = 0x7e;
// The delimiter pairing matches equal markers only, so each run length gets its own.
const MARKERS = { 1: TILDE, 2: TILDE * 0x100 + TILDE };
const isTilde = (marker) => marker === MARKERS[1] || marker === MARKERS[2];

function tokenize(state, silent) {
  if (silent || state.src.charCodeAt(state.pos) !== TILDE) return false;
  const scanned = state.scanDelims(state.pos, true);
  const token = state.push('text', '', 0);
  token.content = '~'.repeat(scanned.length);
  if (scanned.length <= 2) {
    state.delimiters.push({
      marker: MARKERS[scanned.length],
      length: 0, // the rule of three is for emphasis only
      token: state.tokens.length - 1,
      end: -1,
      open: scanned.can_open,
      close: scanned.can_close,
    });
  }
  state.pos += scanned.length;
  return true;
}

function pairUp(state, delimiters) {
  for (const start of delimiters) {
    if (!isTilde(start.marker) || start.end === -1) continue;
    const markup = state.tokens[start.token].content;
    for (const [index, type, nesting] of [[start.token, 'del_open', 1], [delimiters[start.end].token, 'del_close', -1]]) {
      Object.assign(state.tokens[index], { type, tag: 'del', nesting, markup, content: '' });
    }
  }
}

function postProcess(state) {
  pairUp(state, state.delimiters);
  for (const meta of state.tokens_meta) if (meta?.delimiters) pairUp(state, meta.delimiters);
}

export function strikethroughPlugin(md) {
  md.inline.ruler.at('strikethrough', tokenize);
  md.inline.ruler2.at('strikethrough', postProcess);
}
