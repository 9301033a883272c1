// Bounds on nesting, so a hostile document costs time in proportion to its
// size and loses no text. markdown-it drops the rest of a container nested
// past its limit; here its lines become one paragraph instead. Inline
// content parsed again inside itself (an image's description, an inline
// footnote) is parsed a few levels deep, then kept as its text.
const BLOCK_MARGIN = 4; // a rule opens at most two levels before it nests
const MAX_INLINE_DEPTH = 5;

function deepBlock(state, startLine, endLine, silent) {
  if (state.level < state.md.options.maxNesting - BLOCK_MARGIN || silent) return false;
  let line = startLine + 1;
  while (line < endLine && (state.isEmpty(line) || state.sCount[line] >= state.blkIndent)) line++;
  while (state.isEmpty(line - 1)) line--;
  const open = state.push('paragraph_open', 'p', 1);
  open.map = [startLine, line];
  const inline = state.push('inline', '', 0);
  inline.content = state.getLines(startLine, line, state.blkIndent, false).trim();
  inline.map = [startLine, line];
  inline.children = [];
  state.push('paragraph_close', 'p', -1);
  state.line = line;
  return true;
}

export function nestingPlugin(md) {
  md.block.ruler.before('table', 'deep_block', deepBlock);
  const parse = md.inline.parse;
  const Token = md.inline.State.prototype.Token;
  let depth = 0;
  md.inline.parse = function parseBounded(text, ...rest) {
    if (depth >= MAX_INLINE_DEPTH) {
      const outTokens = rest[2];
      const token = new Token('text', '', 0);
      token.content = text;
      outTokens.push(token);
      return;
    }
    depth++;
    try {
      parse.call(this, text, ...rest);
    } finally {
      depth--;
    }
  };
}
