// Plain text is cut into chunks of whole lines that add up to the text.
import assert from 'node:assert/strict';
import test from 'node:test';
import { splitText } from '../../src/render/text-view.js';

test('plain text chunks', async (t) => {
  const cases = [
    ['empty', '', 8],
    ['one short line', 'hello', 8],
    ['lines that fit', 'a\nbb\nccc\n', 8],
    ['a line longer than a chunk', 'x'.repeat(20) + '\nend', 8],
    ['surrogate pairs at the cut', '😀'.repeat(10), 5],
    ['Japanese lines', '一行目\n二行目\n三行目\n', 5],
    ['blank lines', '\n\n\n\n', 2],
  ];
  for (const [name, text, size] of cases) {
    await t.test(name, () => {
      const chunks = splitText(text, size);
      assert.equal(chunks.map((chunk) => chunk.text).join(''), text);
      let line = 0;
      chunks.forEach((chunk, index) => {
        assert.ok(chunk.text.length <= size);
        assert.doesNotMatch(chunk.text, /^[\uDC00-\uDFFF]|[\uD800-\uDBFF]$/);
        assert.equal(chunk.line, line);
        line += (chunk.text.match(/\n/g) ?? []).length;
        // Cut after a newline whenever the chunk holds one.
        if (index < chunks.length - 1 && chunk.text.includes('\n')) assert.ok(chunk.text.endsWith('\n'));
      });
    });
  }
});
