// Every CommonMark example through the reader's own configuration. Only the
// differences our extensions make on purpose may fail, and exactly those.
import assert from 'node:assert/strict';
import test from 'node:test';
import commonmark from 'commonmark-spec';
import { renderMarkdown } from '../../src/render/markdown/whole.js';
import { canonical } from './canonical-html.js';

const DELIBERATE = new Map([
  [96, 'a leading "---" block closed by "---" is front matter, as on GitHub'],
  [98, 'an empty front matter block shows nothing'],
  [602, 'linkify finds the URL inside an invalid autolink'],
  [608, 'linkify finds the URL inside an invalid autolink'],
  [611, 'linkify turns a bare URL into a link'],
  [612, 'linkify turns a bare e-mail address into a link'],
]);

test('CommonMark examples pass except the deliberate differences', (t) => {
  const failing = [];
  for (const example of commonmark.tests) {
    const markdown = example.markdown.replaceAll('→', '\t');
    const expected = canonical(example.html.replaceAll('→', '\t'), false);
    if (canonical(renderMarkdown(markdown).html, true) !== expected) failing.push(example.number);
  }
  const passed = commonmark.tests.length - failing.length;
  t.diagnostic(`CommonMark ${passed}/${commonmark.tests.length} examples pass`);
  assert.deepEqual(failing, [...DELIBERATE.keys()]);
});
