import { lineAt } from './lines.js';

// Block parsing a stretch at a time (see pause.js). Building markdown-it's
// block state costs a pass over the whole source, so the start of a big
// document is parsed on a prefix of it instead. That is exact for every block
// that ends before the pause, and those are the only ones it keeps: when no
// pause comes within the prefix, a block may have been cut, so that stretch
// is parsed again on the whole source.
const PREFIX_CHARS = 64 * 1024;

// `from`: the line to start at, the first of a top-level block.
export function createBlockStream(md, source, env, tokens, lineStarts, from = 0) {
  const lineMax = source.endsWith('\n') || !source ? lineStarts.length - 2 : lineStarts.length - 1;
  let state = null;
  let onPrefix = false;
  let parsedTo = from;
  // Lines above `from` are never parsed: as empty lines they cost the state's pass over
  // its text next to nothing, and every line keeps its number.
  const text = (end) => (from > 0 ? '\n'.repeat(from) + source.slice(lineStarts[from], end) : source.slice(0, end));

  function run(line) {
    env.pauseAtLine = line;
    env.resumeLine = undefined;
    md.block.tokenize(state, parsedTo, state.lineMax);
    env.pauseAtLine = undefined;
    return env.resumeLine;
  }

  function useWholeSource() {
    state = new md.block.State(text(source.length), md, env, tokens);
    onPrefix = false;
  }

  return {
    get parsedTo() {
      return parsedTo;
    },
    get done() {
      return parsedTo >= lineMax;
    },
    // Parses on until the first top-level block starting at or after `line`.
    parseTo(line) {
      if (parsedTo >= lineMax || line <= parsedTo) return;
      if (!state && source.length > 2 * PREFIX_CHARS) {
        const end = lineStarts[lineAt(lineStarts, lineStarts[line] + PREFIX_CHARS) + 1] - 1;
        state = new md.block.State(text(end), md, env, tokens);
        onPrefix = true;
      }
      if (!state || (onPrefix && line >= state.lineMax)) useWholeSource();
      const kept = tokens.length;
      let resume = run(line);
      if (resume === undefined && onPrefix) {
        tokens.length = kept;
        useWholeSource();
        resume = run(line);
      }
      parsedTo = resume ?? lineMax;
    },
  };
}
