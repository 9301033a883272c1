import { lineAt } from './lines.js';
import { createSlugger, sluggerAfter } from './slugs.js';

// What a new version of a document shares with the one rendered before it.
// Rendering restarts at the last chunk that begins above the first changed line
// (markdown-it parses a top-level block the same from wherever it starts) and
// stops once it reaches a chunk start in the unchanged tail with the same
// heading ids and footnote numbers in force: from there on the old chunks
// render as they did. Reference and footnote definitions reach across the whole
// document, so a version holding any renders from scratch.

function commonPrefix(a, b) {
  const max = Math.min(a.length, b.length);
  let at = 0;
  // Long stretches at a time: a character loop over megabytes costs milliseconds.
  for (let step = 4096; step >= 1; step >>= 4) {
    while (at + step <= max && a.slice(at, at + step) === b.slice(at, at + step)) at += step;
  }
  while (at < max && a[at] === b[at]) at++;
  return at;
}

function commonSuffix(a, b, limit) {
  let length = 0;
  for (let step = 4096; step >= 1; step >>= 4) {
    while (length + step <= limit && a.slice(a.length - length - step, a.length - length) === b.slice(b.length - length - step, b.length - length)) length += step;
  }
  while (length < limit && a[a.length - length - 1] === b[b.length - length - 1]) length++;
  return length;
}

// { first, tail, shift }: lines before `first` are the same in both; from new line
// `tail` on (old line `tail - shift`) the rest is the same.
export function changedLines(old, source, lineStarts) {
  const prefix = commonPrefix(old.source, source);
  const suffix = commonSuffix(old.source, source, Math.min(old.source.length, source.length) - prefix);
  const first = lineAt(lineStarts, prefix);
  // A whole line after the change whose newline is shared too, so it starts a line in both.
  const tail = lineAt(lineStarts, source.length - suffix) + 1;
  return { first, tail, shift: lineStarts.length - old.lineStarts.length };
}

// The index of the chunk to restart at: the last that can and begins above `first`.
export function restartChunk(records, first) {
  let found = 0;
  for (let index = 0; index < records.length && records[index].line !== null && records[index].line < first; index++) {
    if (records[index].restartable) found = index;
  }
  return found;
}

// The slugger as it stood before chunk `index`: its ids only depend on the headings before.
export function sluggerBefore(records, index) {
  return sluggerAfter(records.slice(0, index).flatMap((record) => record.headings));
}

export const notesBefore = (records, index) => (index > 0 ? records[index - 1].notesAfter : 0);

function sameHeadingTexts(headings, records, from, to) {
  let at = 0;
  for (let i = from; i < to; i++) {
    for (const heading of records[i].headings) {
      if (headings[at++]?.text !== heading.text) return false;
    }
  }
  return at === headings.length;
}

// Whether headings from old chunk `to` on get the ids they had: `headings` (and
// `slug`) stand for the new version from old chunk `from` up to there.
export function sameIdsAfter(slug, headings, records, from, to) {
  if (sameHeadingTexts(headings, records, from, to)) return true;
  const probe = createSlugger(slug);
  for (let i = to; i < records.length; i++) {
    for (const heading of records[i].headings) if (probe(heading.text) !== heading.id) return false;
  }
  return true;
}

// Inline notes ^[...] are the only footnotes without definitions; numbered in order.
export function sameNotes(list, oldList, from, count) {
  if (list.length !== count) return false;
  for (let id = from; id < count; id++) if (list[id]?.content !== oldList[id]?.content) return false;
  return true;
}

export function shiftedRecord(record, shift) {
  if (shift === 0 || record.line === null) return record;
  return {
    ...record,
    line: record.line + shift,
    headings: record.headings.map((heading) => ({ ...heading, line: heading.line + shift })),
  };
}
