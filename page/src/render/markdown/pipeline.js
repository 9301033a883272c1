import { createBlockStream } from './block-stream.js';
import { labelsUsed, scanDefinitions } from './definitions.js';
import { createMarkdown } from './engine.js';
import { footnoteListTokens, takeDefinitions } from './footnotes.js';
import { createOpenElements } from './html-balance.js';
import { splitLargeBlock } from './split-blocks.js';
import { lineAt, lineStartsOf } from './lines.js';

// Renders one Markdown document in pieces. Block parsing goes a stretch at a
// time, just ahead of what is rendered (reading further only when a piece
// uses a label defined below it), so the first screen does not wait for the
// whole document. Inline parsing and rendering run on whole top-level blocks.
// A piece holds chunks, a chunk holds units; a unit is HTML that is either
// trusted (our own rendering) or raw (holds HTML from the document and must
// be sanitised as one string).
const CHUNK_CHARS = 16 * 1024;
// A never-closed <div> must not turn the rest of a big document into one raw unit.
const RAW_UNIT_CHARS = 128 * 1024;

let shared;

function blockEnd(tokens, start) {
  if (tokens[start].nesting !== 1) return start + 1;
  let end = start + 1;
  while (tokens[end].level !== 0) end++;
  return end + 1;
}

// A footnote definition's own token has no position; its content has.
function blockLines(tokens, start, end) {
  for (let i = start; i < end; i++) if (tokens[i].map) return tokens[i].map;
  return [0, 0];
}

function containsRawHtml(tokens) {
  return tokens.some((token) => token.type === 'html_block' ||
    (token.type === 'inline' && token.children.some((child) => child.type === 'html_inline')));
}

// Groups top-level blocks into units as the block parser produces them.
function createUnits(tokens, lineStarts, Token) {
  const units = [];
  const open = createOpenElements();

  function addBlock(from, start, end) {
    const [first, last] = blockLines(from, start, end);
    const chars = lineStarts[last] - lineStarts[first];
    const at = tokens.length;
    for (let i = start; i < end; i++) tokens.push(from[i]);
    const unit = units.at(-1);
    if (unit && open.any && unit.chars < RAW_UNIT_CHARS) {
      unit.end = tokens.length;
      unit.chars += chars;
      unit.endLine = last;
    } else {
      open.clear();
      units.push({ start: at, end: tokens.length, line: first, endLine: last, chars });
    }
    for (let i = start; i < end; i++) {
      if (from[i].type === 'html_block') open.track(from[i].content);
    }
  }

  let scanned = 0;
  return {
    units,
    // Units that later blocks can no longer extend.
    complete: (parsedAll) => units.length - (open.any && !parsedAll ? 1 : 0),
    // The new blocks are taken out and put back one by one, so splitting one
    // never moves those after it (reading to a late definition parses many).
    addParsed() {
      const fresh = tokens.splice(scanned);
      for (let start = 0; start < fresh.length;) {
        const end = blockEnd(fresh, start);
        const [first, last] = blockLines(fresh, start, end);
        const parts = lineStarts[last] - lineStarts[first] > 2 * CHUNK_CHARS
          ? splitLargeBlock(fresh, start, end, lineStarts, CHUNK_CHARS, Token)
          : null;
        if (parts) {
          for (let at = 0; at < parts.length; at = blockEnd(parts, at)) addBlock(parts, at, blockEnd(parts, at));
        } else {
          addBlock(fresh, start, end);
        }
        start = end;
      }
      scanned = tokens.length;
    },
  };
}

// Math in a unit with raw HTML stays TeX: it is typeset after the unit is
// sanitised, so the sanitiser never has to let KaTeX's classes and styles pass.
function renderUnit(md, tokens, env) {
  const raw = containsRawHtml(tokens);
  const deferMath = env.deferMath;
  if (raw) env.deferMath = true;
  try {
    return { html: md.renderer.render(tokens, md.options, env), raw };
  } finally {
    env.deferMath = deferMath;
  }
}

// `mark`: the token the renderer puts on its own code blocks (see own-blocks.js).
export function startMarkdown(text, { labels = {}, mark = null } = {}) {
  shared ??= createMarkdown();
  const md = shared;
  const source = text.replace(/\r\n?/g, '\n').replace(/\0/g, '\uFFFD');
  const env = { labels, mark };
  const tokens = [];
  const lineStarts = lineStartsOf(source);
  const blocks = createBlockStream(md, source, env, tokens, lineStarts);
  const grouping = createUnits(tokens, lineStarts, new md.core.State('', md, env).Token);
  const { units } = grouping;
  const definitions = new Map();
  let definitionLines = null;
  let next = 0;
  let footnotesDone = false;

  const parsedAll = () => blocks.done;

  function parseTo(line) {
    blocks.parseTo(line);
    grouping.addParsed();
  }

  // Complete units covering about `chars` source characters from `next` on,
  // parsed far enough that every label they use is defined if it ever is.
  function takeUnits(chars) {
    for (;;) {
      const target = lineAt(lineStarts, lineStarts[units[next]?.line ?? blocks.parsedTo] + chars) + 1;
      parseTo(target);
      while (grouping.complete(parsedAll()) <= next && !parsedAll()) parseTo(blocks.parsedTo + 64);
      let to = next;
      let size = 0;
      while (to < grouping.complete(parsedAll()) && (to === next || size + units[to].chars <= chars)) size += units[to++].chars;
      if (to === next || parsedAll()) return to;
      definitionLines ??= scanDefinitions(source, lineStarts);
      const text = source.slice(lineStarts[units[next].line], lineStarts[units[to - 1].endLine]);
      let needed = 0;
      for (const label of labelsUsed(text)) needed = Math.max(needed, (definitionLines.get(label) ?? -1) + 1);
      if (needed <= blocks.parsedTo) return to;
      parseTo(needed);
    }
  }

  function renderUnits(from, to) {
    const pieceState = new md.core.State(source, md, env);
    pieceState.tokens = tokens.slice(units[from].start, units[to - 1].end);
    md.core.process(pieceState);
    const rendered = units.slice(from, to).map((unit) => {
      const own = takeDefinitions(tokens.slice(unit.start, unit.end), definitions);
      return renderUnit(md, own, env);
    });
    // Rendered tokens are garbage now; a 5 MiB document holds millions of them.
    tokens.fill(null, units[from].start, units[to - 1].end);
    return rendered;
  }

  function nextChunk(chars) {
    const to = takeUnits(chars);
    if (to > next) {
      const from = next;
      next = to;
      const line = units[from].line;
      const end = next < units.length ? units[next].line : blocks.parsedTo;
      const lines = end - line;
      const chars = units.slice(from, to).reduce((sum, unit) => sum + unit.chars, 0);
      const headingsBefore = env.headings?.length ?? 0;
      const rendered = renderUnits(from, to).filter((unit) => unit.html);
      return { line, lines, chars, units: rendered, headings: env.headings?.slice(headingsBefore) ?? [] };
    }
    if (footnotesDone) return null;
    footnotesDone = true;
    const list = footnoteListTokens(env, definitions, new md.core.State('', md, env).Token);
    if (!list.length) return null;
    const unit = renderUnit(md, list, env);
    return { line: null, lines: 0, chars: unit.html.length, units: [unit], headings: [] };
  }

  const hasMore = () => !parsedAll() || next < units.length || (!footnotesDone && env.footnotes?.list?.length > 0);

  return {
    // Front matter sits on the first lines: known once the first piece is parsed.
    get frontMatter() {
      return env.frontMatter ?? null;
    },
    // The next piece of about `chars` source characters, or null when all was rendered.
    nextPiece(chars) {
      const chunks = [];
      let size = 0;
      while (size < chars) {
        const chunk = nextChunk(Math.min(CHUNK_CHARS, chars - size));
        if (!chunk) break;
        chunks.push(chunk);
        size += chunk.chars;
      }
      if (!chunks.length) return null;
      env.deferMath = true;
      return { chunks, done: !hasMore() };
    },
  };
}

// The whole document at once: for tests and tools.
export function renderMarkdown(text, options) {
  const job = startMarkdown(text, options);
  const pieces = [];
  for (let piece = job.nextPiece(Infinity); piece; piece = job.nextPiece(Infinity)) pieces.push(piece);
  const chunks = pieces.flatMap((piece) => piece.chunks);
  const units = chunks.flatMap((chunk) => chunk.units);
  return {
    html: units.map((unit) => unit.html).join(''),
    units,
    headings: chunks.flatMap((chunk) => chunk.headings),
    frontMatter: job.frontMatter,
  };
}
