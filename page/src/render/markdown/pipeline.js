import { createBlockStream } from './block-stream.js';
import { labelsUsed, scanDefinitions } from './definitions.js';
import { createMarkdown } from './engine.js';
import { footnoteListTokens, noteSize, takeDefinitions } from './footnotes.js';
import { createOpenElements } from './html-balance.js';
import { splitLargeBlock } from './split-blocks.js';
import { lineAt, lineStartsOf } from './lines.js';
import { changedLines, notesBefore, restartChunk, sameIdsAfter, sameNotes, shiftedRecord, sluggerBefore } from './reuse.js';

// Renders one Markdown document in pieces. Block parsing goes a stretch at a
// time, just ahead of what is rendered (reading further only when a piece
// uses a label defined below it), so the first screen does not wait for the
// whole document. Inline parsing and rendering run on whole top-level blocks.
// A piece holds chunks, a chunk holds units; a unit is HTML that is either
// trusted (our own rendering) or raw (holds HTML from the document and must
// be sanitised as one string). Given the record of the version rendered before,
// it renders only what changed (see reuse.js) and names the old chunks to keep.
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

  // `continued`: a later part of a block cut in several, which starts no block of its own.
  function addBlock(from, start, end, continued) {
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
      // Parsing can start over at a unit that no open element or cut block runs into.
      units.push({ start: at, end: tokens.length, line: first, endLine: last, chars, restartable: !open.any && !continued });
      open.clear();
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
          for (let at = 0; at < parts.length; at = blockEnd(parts, at)) addBlock(parts, at, blockEnd(parts, at), at > 0);
        } else {
          addBlock(fresh, start, end, false);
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

// What of the version rendered before can stay: null when it must render anew.
function planReuse(previous, source, lineStarts, labelsKey, mark) {
  if (!previous?.reusable || previous.labelsKey !== labelsKey || previous.mark !== mark) return null;
  const { records } = previous;
  if (!records.length) return null;
  if (source === previous.source) return { previous, restart: records.length, shift: 0, tailStarts: new Map() };
  const { first, tail, shift } = changedLines(previous, source, lineStarts);
  const restart = restartChunk(records, first);
  // New line -> old chunk, for chunk starts in the unchanged tail.
  const tailStarts = new Map();
  for (let index = restart + 1; index < records.length; index++) {
    const { line, restartable } = records[index];
    if (restartable && line !== null && line + shift >= tail) tailStarts.set(line + shift, index);
  }
  return { previous, restart, shift, tailStarts };
}

// `mark`: the token the renderer puts on its own code blocks (see own-blocks.js).
// `previous`: the memo() of the last version rendered, or null.
// `typesetMath`: (tex, display) => HTML for the formulas of about the first `typesetChars`
// source characters (to the end of the block that reaches them); past them, and without
// it, formulas stay TeX.
// `parseYaml`: text => value, for metadata at the top (front-matter.js).
export function startMarkdown(text, { labels = {}, mark = null, previous = null, typesetMath = null, typesetChars = Infinity, parseYaml = null } = {}) {
  shared ??= createMarkdown();
  const md = shared;
  const source = text.replace(/\r\n?/g, '\n').replace(/\0/g, '\uFFFD');
  const env = { labels, mark, typesetMath, parseYaml };
  const tokens = [];
  const lineStarts = lineStartsOf(source);
  const labelsKey = JSON.stringify(labels);
  // Every reference or footnote definition has "]:" in it.
  const mayDefine = source.includes(']:');
  const plan = mayDefine ? null : planReuse(previous, source, lineStarts, labelsKey, mark);
  const old = plan?.previous;
  // Chunks of this version in order, each as the next version needs to know it.
  const records = [];
  // Old chunks to name as kept next: [keptFrom, keptTo), lines moved by keptShift.
  let keptFrom = 0;
  let keptTo = 0;
  let keptShift = 0;
  let converged = false;
  if (plan) {
    keptTo = plan.restart;
    converged = plan.restart >= old.records.length;
    env.slug = sluggerBefore(old.records, plan.restart);
    env.headings = [];
    const notes = notesBefore(old.records, plan.restart);
    if (notes) env.footnotes = { list: old.notes.slice(0, notes) };
    if (plan.restart > 0) env.frontMatter = old.frontMatter;
    env.deferMath = true;
  }
  const from = plan && !converged && plan.restart > 0 ? old.records[plan.restart].line : 0;
  const blocks = createBlockStream(md, source, env, tokens, lineStarts, from);
  const grouping = createUnits(tokens, lineStarts, new md.core.State('', md, env).Token);
  const { units } = grouping;
  const definitions = new Map();
  let definitionLines = null;
  let next = 0;
  // The footnote list goes out in parts from this note on, after the last unit.
  let nextNote = 0;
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
      if (to === next || parsedAll() || !mayDefine) return to;
      definitionLines ??= scanDefinitions(source, lineStarts);
      const text = source.slice(lineStarts[units[next].line], lineStarts[units[to - 1].endLine]);
      let needed = 0;
      for (const label of labelsUsed(text)) needed = Math.max(needed, (definitionLines.get(label) ?? -1) + 1);
      if (needed <= blocks.parsedTo) return to;
      parseTo(needed);
    }
  }

  // The old chunk that unit `index` starts again, or undefined.
  const oldChunkAt = (index) => (units[index].restartable ? plan.tailStarts.get(units[index].line) : undefined);

  // A chunk ends before a unit that may start an old chunk again.
  function clipAtTail(to) {
    if (!plan) return to;
    for (let index = next + 1; index < to; index++) if (oldChunkAt(index) !== undefined) return index;
    return to;
  }

  // From old chunk `index` on, the rest renders as before when the headings
  // and notes above it are the same again.
  function convergesAt(index) {
    if (index === undefined) return false;
    return sameIdsAfter(env.slug, env.headings, old.records, plan.restart, index) &&
      sameNotes(env.footnotes?.list ?? [], old.notes, notesBefore(old.records, plan.restart), notesBefore(old.records, index));
  }

  function keptChunk() {
    const index = keptFrom++;
    const record = shiftedRecord(old.records[index], keptShift);
    records.push(record);
    // Its headings are the page's already: they keep their ids, or it would not be kept.
    return { kept: index, shift: keptShift, line: record.line, chars: 0 };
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

  function convergeHere() {
    converged = true;
    footnotesDone = true;
    keptFrom = oldChunkAt(next);
    keptTo = old.records.length;
    keptShift = plan.shift;
    return keptChunk();
  }

  function nextChunk(chars) {
    if (keptFrom < keptTo) return keptChunk();
    if (converged) return null;
    // A unit already parsed tells whether the rest is as before: parsing on would take
    // a pass over the whole source to find out what is not needed.
    if (plan && next < units.length && convergesAt(oldChunkAt(next))) return convergeHere();
    const to = clipAtTail(takeUnits(chars));
    if (to > next && plan && convergesAt(oldChunkAt(next))) return convergeHere();
    if (to > next) {
      const from = next;
      next = to;
      const line = units[from].line;
      const end = next < units.length ? units[next].line : blocks.parsedTo;
      const lines = end - line;
      const chars = units.slice(from, to).reduce((sum, unit) => sum + unit.chars, 0);
      const headingsBefore = env.headings?.length ?? 0;
      const rendered = renderUnits(from, to).filter((unit) => unit.html);
      const headings = env.headings?.slice(headingsBefore) ?? [];
      const notesAfter = env.footnotes?.list?.length ?? 0;
      records.push({ line, lines, chars, restartable: units[from].restartable, headings, notesAfter });
      return { line, lines, chars, units: rendered, headings };
    }
    if (footnotesDone) return null;
    const notes = env.footnotes?.list ?? [];
    const first = nextNote;
    let size = 0;
    while (nextNote < notes.length && (nextNote === first || size < chars)) size += noteSize(notes[nextNote++], definitions);
    footnotesDone = nextNote >= notes.length;
    if (nextNote === first) return null;
    const unit = renderUnit(md, footnoteListTokens(env, definitions, new md.core.State('', md, env).Token, first, nextNote), env);
    records.push({ line: null, lines: 0, chars: 0, restartable: false, headings: [], notesAfter: notes.length });
    return { line: null, lines: 0, chars: size, units: [unit], headings: [] };
  }

  // Source characters handed out so far, for where typesetting stops.
  let passed = 0;
  const hasMore = () => keptFrom < keptTo ||
    (!converged && (!parsedAll() || next < units.length || (!footnotesDone && env.footnotes?.list?.length > 0)));

  return {
    // Front matter sits on the first lines: known once the first piece is parsed.
    get frontMatter() {
      return env.frontMatter ?? null;
    },
    // The next piece of about `chars` source characters, or null when all was rendered.
    // A chunk is either rendered ({ line, lines, chars, units, headings }) or an old
    // one kept ({ kept: its index in the old version, shift: lines it moved, line }).
    nextPiece(chars) {
      const chunks = [];
      let size = 0;
      while (size < chars) {
        if (passed >= typesetChars) env.deferMath = true;
        // Typeset formulas are markup twenty times their TeX: the chunk that reaches the
        // end of the typeset stretch ends there, so that it stays small to parse.
        const typesetLeft = env.deferMath ? Infinity : typesetChars - passed;
        // A new version's changed stretch is cut like the chunks it replaces, not by the piece.
        const chunk = nextChunk(plan ? CHUNK_CHARS : Math.min(CHUNK_CHARS, chars - size, typesetLeft));
        if (!chunk) break;
        chunks.push(chunk);
        size += chunk.chars;
        passed += chunk.chars;
      }
      if (!chunks.length) return null;
      return { chunks, done: !hasMore() };
    },
    // What the next version needs to render only what changed; once all was rendered.
    memo() {
      return {
        source,
        lineStarts,
        records,
        notes: converged && old ? old.notes : env.footnotes?.list ?? [],
        frontMatter: env.frontMatter ?? null,
        labelsKey,
        mark,
        reusable: !mayDefine,
      };
    },
  };
}
