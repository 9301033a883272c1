// A document that dresses up as the interface, through the real binary: whatever a
// person clicks in it, the toolbar stays on top and keeps working.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { App, waitFor } from './harness.js';

const COVER = 'position:fixed;inset:0;width:auto;height:auto;max-width:none;max-height:none;margin:0;'
  + 'z-index:2147483647;background:#b3261e;color:#fff;font-size:40px';

const SPOOF = `# 請求書

<div popover="manual" id="fake" class="katex" style="${COVER}">Kestrune: 更新が必要です。ここをクリック</div>
<button popovertarget="fake" popovertargetaction="show">詳細を見る</button>

<dialog open style="${COVER}">偽のダイアログ</dialog>

本文は続きます: $E = mc^2$
`;

const article = 'article.document';

// The toolbar buttons a document could try to cover, and which of them are not the
// topmost element at their own centre.
function coveredTools(page) {
  return page.evaluate(() => [...document.querySelectorAll('[data-ui="toolbar"] .tool')].filter((tool) => {
    const box = tool.getBoundingClientRect();
    return !tool.contains(document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2));
  }).map((tool) => tool.dataset.command ?? tool.dataset.menu));
}

describe('a document dressed up as the interface', () => {
  let app;
  before(async () => {
    app = new App();
    const docs = path.join(app.root, 'c', 'docs');
    fs.mkdirSync(docs, { recursive: true });
    fs.writeFileSync(path.join(docs, 'spoof.md'), SPOOF);
    app.start({ args: ['C:\\docs\\spoof.md'], volumes: { drives: { C: path.join(app.root, 'c') } } });
    await app.attach();
    await app.page.setViewportSize({ width: 1100, height: 800 });
  });
  after(() => app?.dispose());

  test('cannot cover the toolbar, before or after a click on it', async () => {
    const { page } = app;
    await waitFor('the document', () => page.evaluate((selector) =>
      document.querySelector(selector)?.getAttribute('aria-busy') === 'false'
        && document.querySelector(selector).textContent.includes('本文'), article));
    await waitFor('the math to be typeset', () => page.$(`${article} .katex [aria-hidden]`));
    assert.deepEqual(await coveredTools(page), []);

    await page.click(`${article} button:has-text("詳細を見る")`);
    assert.deepEqual(await coveredTools(page), []);
    assert.equal(await page.evaluate(() => document.querySelectorAll(':popover-open, :modal').length), 0);

    // A real click on the toolbar reaches the toolbar.
    const outline = page.locator('[data-command="outline"]');
    await outline.click();
    await waitFor('the outline to open', async () => (await outline.getAttribute('aria-pressed')) === 'true');

    const shots = process.env.KESTRUNE_SCREENSHOTS;
    if (shots) {
      fs.mkdirSync(shots, { recursive: true });
      for (const theme of ['light', 'dark']) {
        await page.evaluate((value) => { document.documentElement.dataset.theme = value; }, theme);
        await page.screenshot({ path: path.join(shots, `spoof-${theme}.png`) });
      }
      await page.evaluate(() => { document.documentElement.dataset.theme = 'light'; });
    }
  });
});
