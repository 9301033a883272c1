// A new version of a document renders only what changed, and what it shows
// (old chunks kept, with their lines moved, plus the new ones) is exactly what
// rendering the new version from scratch shows.
import assert from 'node:assert/strict';
import test from 'node:test';
import { startMarkdown } from '../../src/render/markdown/pipeline.js';

const PIECE = 8 * 1024;

function render(text, previous = null) {
  const job = startMarkdown(text, { previous });
  const chunks = [];
  for (let piece = job.nextPiece(PIECE); piece; piece = job.nextPiece(PIECE)) chunks.push(...piece.chunks);
  return { chunks, memo: job.memo() };
}

const shiftLines = (html, shift) => html.replace(/data-line="(\d+)"/g, (_, line) => `data-line="${Number(line) + shift}"`);
const chunkHtml = (chunk) => chunk.units.map((unit) => unit.html).join('');

// The page's view of the update: old chunks' HTML where kept, new HTML elsewhere.
function update(before, after) {
  const first = render(before);
  const second = render(after, first.memo);
  const html = second.chunks.map((chunk) => (chunk.kept === undefined ? chunkHtml(chunk) : shiftLines(chunkHtml(first.chunks[chunk.kept]), chunk.shift))).join('');
  const rendered = second.chunks.filter((chunk) => chunk.kept === undefined).length;
  // A kept chunk's headings are the page's already, with their lines moved.
  const headings = second.chunks.flatMap((chunk) => (chunk.kept === undefined ? chunk.headings
    : first.chunks[chunk.kept].headings.map((heading) => ({ ...heading, line: heading.line + chunk.shift }))));
  return { html, rendered, total: second.chunks.length, headings };
}

function fresh(text) {
  const { chunks } = render(text);
  return { html: chunks.map(chunkHtml).join(''), headings: chunks.flatMap((chunk) => chunk.headings) };
}

const section = (n) => `## Part ${n}\n\nParagraph ${n} with enough words to take some room on the page, and then some more.\n\n- item ${n}.1\n- item ${n}.2\n`;
const doc = (count, edit = (n, text) => text) => Array.from({ length: count }, (_, n) => edit(n, section(n))).join('\n');

const cases = [
  // [name, before, after, at most this many chunks rendered again (null: any)]
  ['a word changed in the middle', doc(400), doc(400, (n, t) => (n === 200 ? t.replace('enough', 'plenty of') : t)), 2],
  ['lines added in the middle move the rest', doc(400), doc(400, (n, t) => (n === 200 ? `${t}\nNew line one.\n\nNew line two.\n` : t)), 2],
  ['lines removed near the top', doc(400), doc(400, (n, t) => (n === 3 ? '' : t)), 2],
  ['text appended at the end', doc(400), `${doc(400)}\nA last word.\n`, 2],
  ['the first line changed', doc(400), `# Title\n\n${doc(400)}`, 2],
  ['nothing changed', doc(400), doc(400), 0],
  ['a heading renamed to one used below: later ids change', doc(400), doc(400, (n, t) => (n === 100 ? t.replace('Part 100', 'Part 300') : t)), null],
  ['an inline note added: later notes renumber', doc(200, (n, t) => (n % 50 === 0 ? `${t}\nSee^[note ${n}].\n` : t)),
    doc(200, (n, t) => (n % 50 === 0 || n === 20 ? `${t}\nSee^[note ${n}].\n` : t)), null],
  ['a fence opened that runs to the end', doc(300), doc(300, (n, t) => (n === 150 ? `${t}\n\`\`\`\n` : t)), null],
  ['a paragraph continued by the changed line', doc(300), doc(300, (n, t) => (n === 150 ? t.replace('- item 150.1\n- item 150.2\n', 'more text\n===\n') : t)), 2],
  ['an edit inside a huge list', `${doc(20)}\n${Array.from({ length: 3000 }, (_, i) => `${i + 1}. entry ${i}`).join('\n')}\n\n${doc(20)}`,
    `${doc(20)}\n${Array.from({ length: 3000 }, (_, i) => `${i + 1}. entry ${i === 2500 ? 'changed' : i}`).join('\n')}\n\n${doc(20)}`, null],
  ['an edit inside an open raw element', `<div>\n\n${doc(300)}`, `<div>\n\n${doc(300, (n, t) => (n === 150 ? t.replace('Paragraph', 'Changed') : t))}`, null],
];

test('an update shows what a fresh render of the new version shows', async (t) => {
  for (const [name, before, after, most] of cases) {
    await t.test(name, () => {
      const result = update(before, after);
      const expected = fresh(after);
      assert.equal(result.html, expected.html);
      assert.deepEqual(result.headings, expected.headings);
      if (most !== null) assert.ok(result.rendered <= most, `${result.rendered} of ${result.total} chunks rendered again`);
    });
  }
});

test('definitions anywhere render the new version from scratch', async (t) => {
  const definitions = [['a reference', '[ref]: https://example.com\n'], ['a footnote', 'Note[^a].\n\n[^a]: The note.\n']];
  for (const [name, definition] of definitions) {
    await t.test(name, () => {
      const before = `${doc(300)}\n${definition}`;
      const result = update(before, before.replace('Paragraph 150', 'Changed 150'));
      assert.equal(result.rendered, result.total);
      assert.equal(result.html, fresh(before.replace('Paragraph 150', 'Changed 150')).html);
    });
  }
  await t.test('one added to a document without', () => {
    const result = update(doc(300), doc(300, (n, t) => (n === 150 ? `${t}\n[x]: /x\n` : t)));
    assert.equal(result.rendered, result.total);
  });
});
