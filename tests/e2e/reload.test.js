// A document saved while it is being read: the automatic reload shows the edit where the
// reader is and keeps everything else on screen as it was, elements included.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { waitFor } from './harness.js';
import { bigDocument, openBig } from './reloads.js';

const CHUNKS = '[data-ui="document"] .md-chunk';

describe('automatic reload of a big document', () => {
  let opened;
  const content = bigDocument(400 * 1024);
  const section = Math.floor(content.split('\n## ').length / 2);
  before(async () => { opened = await openBig(content); });
  after(() => opened?.app.dispose());

  test('an edit where the reader is replaces only its own chunk and the place stays', async () => {
    const { app } = opened;
    const headingTop = (number) => app.page.evaluate((wanted) => {
      const heading = [...document.querySelectorAll('[data-ui="document"] h2')].find((h) => h.textContent.startsWith(`節 ${wanted}:`));
      return heading.getBoundingClientRect().top - document.querySelector('[data-ui="scroller"]').getBoundingClientRect().top;
    }, number);
    await app.page.evaluate(([, wanted]) => {
      const heading = [...document.querySelectorAll('[data-ui="document"] h2')].find((h) => h.textContent.startsWith(`節 ${wanted}:`));
      const scroller = document.querySelector('[data-ui="scroller"]');
      scroller.scrollTop += heading.getBoundingClientRect().top - scroller.getBoundingClientRect().top - 8;
    }, [CHUNKS, section]);
    const edits = [
      ['the paragraph in view rewritten', (text) => text.replace(`through section ${section};`, `through section ${section}, saved again;`), 'saved again'],
      ['a paragraph added far above', (text) => text.replace('## 節 3: Section 3\n', '## 節 3: Section 3\n\nA paragraph added above.\n\n'), 'A paragraph added above.'],
    ];
    let text = content;
    for (const [what, edit, shown] of edits) {
      const before = await headingTop(section);
      await app.page.evaluate((selector) => { window.testChunks = [...document.querySelectorAll(selector)]; }, CHUNKS);
      text = edit(text);
      fs.writeFileSync(path.join(app.root, 'c', 'docs', 'big.md'), text);
      await waitFor(`the edit on screen: ${what}`, () => app.page.evaluate((wanted) => {
        const container = document.querySelector('[data-ui="document"]');
        return container.textContent.includes(wanted) && container.getAttribute('aria-busy') === 'false';
      }, shown), 20_000);
      const { total, kept } = await app.page.evaluate((selector) => {
        const chunks = [...document.querySelectorAll(selector)];
        return { total: chunks.length, kept: chunks.filter((chunk) => window.testChunks.includes(chunk)).length };
      }, CHUNKS);
      assert.ok(total > 10, `${what}: ${total} chunks`);
      assert.ok(kept >= total - 2, `${what}: ${kept} of ${total} chunks kept`);
      const after = await headingTop(section);
      assert.ok(Math.abs(after - before) < 2, `${what}: the section moved from ${before} to ${after}`);
    }
  });
});
