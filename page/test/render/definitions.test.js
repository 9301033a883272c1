// The cheap scan that tells a piece how far down a label it uses may be defined: it
// must find every line that can define one, wherever the line sits.
import assert from 'node:assert/strict';
import test from 'node:test';
import { scanDefinitions } from '../../src/render/markdown/definitions.js';
import { lineAt, lineStartsOf } from '../../src/render/markdown/lines.js';

test('line starts and lines of characters, with and without a last newline', () => {
  for (const [source, starts] of [['', [0, 1]], ['a', [0, 2]], ['a\n', [0, 2, 3]], ['a\n\nbc', [0, 2, 3, 6]]]) {
    assert.deepEqual([...lineStartsOf(source)], starts, JSON.stringify(source));
  }
  const starts = lineStartsOf('ab\ncd\n');
  assert.deepEqual([0, 1, 2, 3, 5, 6].map((offset) => lineAt(starts, offset)), [0, 0, 0, 1, 1, 2]);
});

test('definitions are found on every line that may hold one, the last line of a label winning', () => {
  const source = [
    '[a]: https://example.com/a', // 0
    '[^note]: a footnote', // 1
    'text with ]: in it and [b]: not at the start', // 2
    '> [Quoted Label]: /q', // 3
    '- 1. [in   list]: /l', // 4
    '`[code]:` and ]: ]: twice', // 5
    '[esc\\]aped]: /e', // 6
    '', // 7
    '[a]: https://example.com/again', // 8
    '[last]: /no-newline', // 9
  ].join('\n');
  const found = scanDefinitions(source, lineStartsOf(source));
  assert.deepEqual(Object.fromEntries(found), {
    A: 8, '^NOTE': 1, 'QUOTED LABEL': 3, 'IN LIST': 4, 'ESC\\]APED': 6, LAST: 9,
  });
});
