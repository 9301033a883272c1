// data-line on every block with a source position, so the reader can keep its
// place by content across reloads.
function sourceLines(state) {
  for (const token of state.tokens) {
    if (token.map && token.block && token.nesting !== -1) {
      token.attrSet('data-line', String(token.map[0]));
    }
  }
}

export function sourceLinesPlugin(md) {
  md.core.ruler.push('source_lines', sourceLines);
}
