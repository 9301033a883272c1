// Lets the pipeline block-parse a document a stretch at a time: at top level,
// from env.pauseAtLine on, this rule swallows the rest and notes where it
// stopped; parsing resumes there later with the same state.
function pause(state, startLine, endLine, silent) {
  const at = state.env.pauseAtLine;
  if (silent || at === undefined || startLine < at || state.parentType !== 'root') return false;
  state.env.resumeLine = startLine;
  state.line = endLine;
  return true;
}

export function pausePlugin(md) {
  md.block.ruler.before('table', 'pause', pause);
}
