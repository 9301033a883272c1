// Display math as a block: a line starting "$$" opens it and the first line
// ending in "$$" closes it. An unclosed opener would look for its closer to
// the end of the document every time, so where the closing lines are is
// found once per block state, and so is where the container in which a
// block is tried ends.
const closers = new WeakMap();
const containers = new WeakMap();

// Whether a line ends in "$$" does not depend on the quote or list markers
// stripped from its start, so it is read from the raw line.
function nextCloser(state, line) {
  let next = closers.get(state);
  if (!next) {
    next = new Int32Array(state.lineMax + 1);
    next[state.lineMax] = state.lineMax;
    for (let at = state.lineMax - 1; at >= 0; at--) {
      next[at] = state.src.slice(state.bMarks[at], state.eMarks[at]).trimEnd().endsWith('$$') ? at : next[at + 1];
    }
    closers.set(state, next);
  }
  return next[line];
}

// The first line from `from` on that is less indented than the container
// (where a block in it must end), or `endLine`. One container is told apart
// from another by its depth, indent and end.
function containerEnd(state, from, endLine) {
  const key = `${state.level}:${state.blkIndent}:${endLine}`;
  const known = containers.get(state);
  if (known?.key === key && from >= known.from && from <= known.to) return known.to;
  let to = from;
  while (to < endLine && state.sCount[to] >= state.blkIndent) to++;
  containers.set(state, { key, from, to });
  return to;
}

export function mathBlock(state, startLine, endLine, silent) {
  if (state.sCount[startLine] - state.blkIndent >= 4) return false;
  const first = state.src.slice(state.bMarks[startLine] + state.tShift[startLine], state.eMarks[startLine]).trim();
  if (!first.startsWith('$$')) return false;
  let last = startLine;
  let content;
  if (first.length > 3 && first.endsWith('$$')) {
    content = first.slice(2, -2);
  } else {
    last = nextCloser(state, startLine + 1);
    if (last >= endLine || containerEnd(state, startLine + 1, endLine) <= last) return false;
    const lines = [first.slice(2)];
    for (let line = startLine + 1; line <= last; line++) {
      lines.push(state.src.slice(state.bMarks[line] + state.tShift[line], state.eMarks[line]).trim());
    }
    lines[lines.length - 1] = lines[lines.length - 1].slice(0, -2);
    content = lines.join('\n');
  }
  if (silent) return true;
  const token = state.push('math_block', 'math', 0);
  token.block = true;
  token.content = content.trim();
  token.markup = '$$';
  token.map = [startLine, last + 1];
  state.line = last + 1;
  return true;
}
