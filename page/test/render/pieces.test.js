// A big document arrives in pieces; the pieces must add up to one document:
// one footnote numbering, references and slugs across pieces, and no block
// (raw HTML, list, table, fence) cut in two.
import assert from 'node:assert/strict';
import test from 'node:test';
import { startMarkdown } from '../../src/render/markdown/pipeline.js';

function allChunks(markdown, pieceChars = 8 * 1024) {
  const job = startMarkdown(markdown);
  const chunks = [];
  for (let piece = job.nextPiece(pieceChars); piece; piece = job.nextPiece(pieceChars)) chunks.push(...piece.chunks);
  return chunks;
}

const filler = (n) => Array.from({ length: n }, (_, i) => `Paragraph ${i} with enough words to take some room on the page.`).join('\n\n');

test('footnotes, references and slugs carry across pieces', () => {
  const markdown = `# Same\n\nFirst[^a] and [ref].\n\n${filler(2000)}\n\n# Same\n\nLast[^b], again[^a].\n\n[ref]: https://example.com\n[^a]: Note A.\n[^b]: Note B.`;
  const chunks = allChunks(markdown);
  assert.ok(chunks.length > 4);
  const html = chunks.flatMap((chunk) => chunk.units).map((unit) => unit.html).join('');
  assert.match(chunks[0].units.map((unit) => unit.html).join(''), /First<sup class="footnote-ref"><a href="#fn1"[^>]*>\[1\]<\/a><\/sup> and <a href="https:\/\/example.com"/);
  assert.match(html, /Last<sup class="footnote-ref"><a href="#fn2"[^>]*>\[2\]<\/a><\/sup>, again<sup class="footnote-ref"><a href="#fn1"[^>]*>\[1:1\]/);
  assert.equal(html.match(/<section class="footnotes"/g).length, 1);
  assert.ok(chunks.at(-1).units[0].html.startsWith('<section class="footnotes"'));
  assert.deepEqual(chunks.flatMap((chunk) => chunk.headings).map((heading) => heading.id), ['same', 'same-1']);
});

test('blocks are never cut between chunks', async (t) => {
  const cases = [
    ['a details block around markdown', `<details>\n<summary>More</summary>\n\n${filler(800)}\n\n</details>`, /^<details>[\s\S]*<\/details>\n$/],
    ['a list', Array.from({ length: 500 }, (_, i) => `- item ${i}`).join('\n'), /^<ul[^>]*>[\s\S]*<\/ul>\n$/],
    ['a table', `|a|b|\n|-|-|\n${'|1|2|\n'.repeat(500)}`, /^<table[^>]*>[\s\S]*<\/table>\n$/],
    // Longer than the stretch the parser first reads ahead.
    ['a long fence', `\`\`\`\n${'code line\n'.repeat(20000)}\`\`\``, /^<div class="code-block"[\s\S]*<\/div>\n$/],
  ];
  for (const [name, block, shape] of cases) {
    await t.test(name, () => {
      const chunks = allChunks(`${filler(300)}\n\n${block}\n\n${filler(300)}`);
      const holding = chunks.flatMap((chunk) => chunk.units).filter((unit) => shape.test(unit.html));
      assert.equal(holding.length, 1);
    });
  }
  await t.test('raw HTML pieces are marked for the sanitiser, the rest is not', () => {
    const chunks = allChunks(`${filler(300)}\n\n<details>\n\n${filler(300)}\n\n</details>\n\n${filler(300)}`);
    const units = chunks.flatMap((chunk) => chunk.units);
    assert.deepEqual(units.filter((unit) => unit.raw).length, 1);
    assert.ok(units.filter((unit) => !unit.raw).length > 300);
  });
  await t.test('a never-closed element does not swallow the rest into one raw piece', () => {
    const units = allChunks(`<div>\n\n${filler(6000)}`).flatMap((chunk) => chunk.units);
    assert.ok(units.length > 2);
    assert.ok(units.every((unit) => unit.html.length < 300 * 1024));
  });
});

test('huge tables and lists become several whole ones', async (t) => {
  await t.test('tables repeat their header and keep every row in order', () => {
    const rows = Array.from({ length: 6000 }, (_, i) => `| row ${i} | ${i} |`).join('\n');
    const chunks = allChunks(`| name | value |\n|:--|--:|\n${rows}`);
    const units = chunks.flatMap((chunk) => chunk.units);
    assert.ok(chunks.length > 3);
    for (const unit of units) {
      assert.match(unit.html, /^<table data-line="\d+">\n<thead data-line="0">\n<tr data-line="0">\n<th style="text-align:left">name<\/th>/);
      assert.match(unit.html, /<\/tbody>\n<\/table>\n$/);
    }
    const cells = units.map((unit) => unit.html).join('').match(/<td style="text-align:left">row \d+<\/td>/g);
    assert.deepEqual(cells, Array.from({ length: 6000 }, (_, i) => `<td style="text-align:left">row ${i}</td>`));
  });
  await t.test('ordered lists continue their numbering', () => {
    const items = Array.from({ length: 6000 }, (_, i) => `${i + 7}. item ${i}`).join('\n');
    const chunks = allChunks(items);
    const units = chunks.flatMap((chunk) => chunk.units);
    assert.ok(chunks.length > 3);
    let expected = 7;
    for (const unit of units) {
      assert.match(unit.html, new RegExp(`^<ol start="${expected}" data-line="${expected - 7}">`));
      assert.match(unit.html, /<\/ol>\n$/);
      expected += unit.html.match(/<li /g).length;
    }
    assert.equal(expected, 6007);
  });
});

test('chunks know their source lines', () => {
  const markdown = filler(3000);
  const chunks = allChunks(markdown);
  let line = 0;
  for (const chunk of chunks) {
    assert.equal(chunk.line, line);
    assert.match(chunk.units[0].html, new RegExp(`^<p data-line="${line}">`));
    line += chunk.lines;
  }
  assert.equal(line, markdown.split('\n').length);
});

test('a long footnote list comes in parts that go on with the numbering', () => {
  const count = 3000;
  const refs = Array.from({ length: count }, (_, i) => `Claim ${i}[^${i}].`).join('\n\n');
  const defs = Array.from({ length: count }, (_, i) => `[^${i}]: Source ${i} with a sentence long enough to count.`).join('\n');
  const parts = allChunks(`${refs}\n\n${defs}`).filter((chunk) => chunk.line === null)
    .map((chunk) => chunk.units.map((unit) => unit.html).join(''));
  assert.ok(parts.length > 2, `${parts.length} parts`);
  let before = 0;
  parts.forEach((html, index) => {
    const start = /<ol class="footnotes-list"(?: start="(\d+)")?>/.exec(html)?.[1];
    assert.equal(start === undefined ? 1 : Number(start), before + 1);
    assert.equal(html.includes('footnotes-continued'), index > 0);
    assert.match(html, new RegExp(`^<section[^>]*>\\n<ol[^>]*>\\n<li id="fn${before + 1}" `));
    before += html.match(/class="footnote-item"/g).length;
  });
  assert.equal(before, count);
});

test('formulas are typeset through the first stretch of the source, whatever the pieces, and travel as TeX after it', () => {
  const paragraph = (i) => `Paragraph ${i} holds $x_{${i}}$ among enough words to take some room.`;
  const markdown = Array.from({ length: 1000 }, (_, i) => paragraph(i)).join('\n\n');
  const job = startMarkdown(markdown, { typesetMath: (tex) => `<b class="typeset">${tex}</b>`, typesetChars: 6000 });
  const shown = [];
  for (let chars = 1024, piece = job.nextPiece(chars); piece; piece = job.nextPiece(chars *= 4)) {
    for (const unit of piece.chunks.flatMap((chunk) => chunk.units)) {
      for (const [, typeset, index] of unit.html.matchAll(/<(b class="typeset"|span class="math-inline")>x_\{(\d+)\}/g))
        shown[Number(index)] = typeset.startsWith('b');
    }
  }
  assert.equal(shown.length, 1000);
  const firstTeX = shown.indexOf(false);
  const offsetOf = (i) => markdown.indexOf(paragraph(i));
  assert.ok(offsetOf(firstTeX) >= 6000, `TeX from ${offsetOf(firstTeX)}`);
  assert.ok(offsetOf(firstTeX) < 6000 + 4 * paragraph(999).length, `typeset up to ${offsetOf(firstTeX)}`);
  assert.ok(shown.slice(firstTeX).every((typeset) => !typeset), 'typeset again after TeX');
});
