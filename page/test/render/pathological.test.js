// Pathological documents render completely and in the shape CommonMark and
// our extensions give them; a rule that turns super-linear shows up here as a
// time-out (the bench, page/bench/pathological.bench.mjs, shows the times).
import assert from 'node:assert/strict';
import test from 'node:test';
import { renderMarkdown } from '../../src/render/markdown/whole.js';
import { CMARK_CASES, EXTENSION_CASES } from './pathological-cases.js';

for (const [title, cases] of [['cmark-gfm pathological inputs', CMARK_CASES], ['the same shapes through our extensions', EXTENSION_CASES]]) {
  test(title, async (t) => {
    for (const [name, source, shape] of cases) {
      await t.test(name, () => {
        const { html } = renderMarkdown(source());
        if (shape instanceof RegExp) assert.match(html, shape);
        else shape(html);
      });
    }
  });
}
