// What a person sees through the real binary: a rich document rendered by the page, a
// relative link followed, and back returning to the same place.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { App, DOCUMENT_ORIGIN, waitFor } from './harness.js';

// A 2x2 PNG, so the image has a size once it has loaded.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAFklEQVR4nGP4z8DwnwEIGBgY/jMwAAA5+AP9m0O0HgAAAABJRU5ErkJggg==',
  'base64');

const filler = (count) => Array.from({ length: count }, (_, i) =>
  `## 節 ${i + 1}\n\n本文の段落 ${i + 1}。吾輩は猫である。名前はまだ無い。\n`).join('\n');

const GUIDE = `---
title: 利用の案内
tags: [guide, 例]
---
# 案内

\`\`\`js
const answer = 6 * 7;
\`\`\`

質量とエネルギー: $E = mc^2$

\`\`\`mermaid
graph LR
  A[開く] --> B[読む]
\`\`\`

![点](img/dot.png)

${filler(30)}

最後に [次の文書](next.md) へ。
`;

const documentArticle = 'article.document';

async function rendered(page, name) {
  await waitFor(`${name} to be rendered`, () => page.evaluate((selector) => {
    const article = document.querySelector(selector);
    return article?.getAttribute('aria-busy') === 'false' && article.textContent.length > 0;
  }, documentArticle));
  await waitFor(`${name} in the status line`, async () =>
    (await page.textContent('[data-ui="status-name"]'))?.includes(name));
}

describe('the reader', () => {
  let app;
  before(async () => {
    app = new App();
    const docs = path.join(app.root, 'c', 'docs');
    fs.mkdirSync(path.join(docs, 'img'), { recursive: true });
    fs.writeFileSync(path.join(docs, 'guide.md'), GUIDE);
    fs.writeFileSync(path.join(docs, 'next.md'), '# 次の文書\n\nここまで来ました。\n');
    fs.writeFileSync(path.join(docs, 'img', 'dot.png'), PNG);
    app.start({ args: ['C:\\docs\\guide.md'], volumes: { drives: { C: path.join(app.root, 'c') } } });
    await app.attach();
    await app.page.setViewportSize({ width: 1100, height: 800 });
  });
  after(() => app?.dispose());

  test('renders metadata, code, math, a diagram and a relative image', async () => {
    const { page } = app;
    await rendered(page, 'guide.md');
    const metadata = await page.textContent(`${documentArticle} details.front-matter`);
    assert.match(metadata, /title\s*利用の案内/);
    assert.match(metadata, /tags\s*guide, 例/);
    await waitFor('the code to be highlighted', () => page.$(`${documentArticle} pre code .hljs-keyword`));
    assert.ok(await page.$(`${documentArticle} .katex`), 'math drawn by KaTeX');
    await waitFor('the diagram to be drawn', () => page.$(`${documentArticle} svg[id^="mermaid"], ${documentArticle} .mermaid svg`));
    const image = await waitFor('the image to load', () => page.evaluate((selector) => {
      const img = document.querySelector(`${selector} img`);
      return img?.complete && img.naturalWidth > 0 ? { src: img.src, width: img.naturalWidth } : null;
    }, documentArticle));
    assert.deepEqual(image, { src: `${DOCUMENT_ORIGIN}/img/dot.png`, width: 2 });

    const shots = process.env.KESTRUNE_SCREENSHOTS;
    if (shots) {
      fs.mkdirSync(shots, { recursive: true });
      for (const theme of ['light', 'dark']) {
        await page.evaluate((value) => { document.documentElement.dataset.theme = value; }, theme);
        await page.screenshot({ path: path.join(shots, `reader-${theme}.png`) });
      }
      await page.evaluate(() => { document.documentElement.dataset.theme = 'light'; });
    }
  });

  test('a relative link opens the next document and back returns to the same place', async () => {
    const { page } = app;
    const link = page.locator(`${documentArticle} a`, { hasText: '次の文書' });
    await link.scrollIntoViewIfNeeded();
    const place = await page.evaluate(() => document.querySelector('[data-ui="scroller"]').scrollTop);
    assert.ok(place > 400, `scrolled down to the link (${place})`);

    await link.click();
    await rendered(page, 'next.md');
    assert.match(await page.textContent(documentArticle), /ここまで来ました/);

    await page.keyboard.press('Alt+ArrowLeft');
    await rendered(page, 'guide.md');
    await waitFor('the earlier place', async () => Math.abs(
      await page.evaluate(() => document.querySelector('[data-ui="scroller"]').scrollTop) - place) < 40);
    const back = (await app.received()).filter((message) => message?.type === 'document').at(-1);
    assert.equal(back.historyNavigation, true);
    assert.equal(back.name, 'guide.md');
  });
});
