import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { PNG, Session, launchBrowser } from './harness.mjs';

const CONTENT = [
  '# 書き出し <script>window.__trap = 1</script>',
  '',
  'Text with $e^{i\\pi}+1=0$ and ![picture](img/a.png) and ![remote](https://images.example/x.png).',
  '',
  '```js',
  'console.log("code");',
  '```',
  '',
  '```mermaid',
  'flowchart LR',
  '  A --> B',
  '```',
  '',
  '<p onclick="window.__trap = 2">handler</p>',
].join('\n');

// What a reader of the saved file gets: its structure and how its parts look, opened with
// no script and no network.
async function openSaved(browser, html) {
  const context = await browser.newContext({ javaScriptEnabled: false, viewport: { width: 1100, height: 760 } });
  const requests = [];
  await context.route('**/*', (route) => {
    requests.push(route.request().url());
    return route.abort();
  });
  const page = await context.newPage();
  await page.setContent(html);
  const looks = await page.evaluate(() => ({
    heading: getComputedStyle(document.querySelector('h1')).fontSize,
    sheet: getComputedStyle(document.querySelector('.document')).backgroundColor,
    code: getComputedStyle(document.querySelector('pre')).backgroundColor,
  }));
  await context.close();
  return { looks, requests };
}

function lookOfPage(page) {
  return page.evaluate(() => ({
    heading: getComputedStyle(document.querySelector('[data-ui="document"] h1')).fontSize,
    sheet: getComputedStyle(document.querySelector('[data-ui="document"]')).backgroundColor,
    code: getComputedStyle(document.querySelector('[data-ui="document"] pre')).backgroundColor,
  }));
}

// The saved file opened from disk the way a browser opens it, script allowed: its own
// policy is what keeps it quiet.
async function openFromDisk(browser, html) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrune-export-'));
  const file = path.join(folder, 'saved.html');
  fs.writeFileSync(file, html);
  const context = await browser.newContext();
  // Requests the policy stops never get this far.
  const requests = [];
  await context.route(/^(?!file:|data:)/, (route) => {
    requests.push(route.request().url());
    return route.abort();
  });
  try {
    const page = await context.newPage();
    await page.goto(`file://${file}`);
    await page.waitForLoadState('networkidle');
    return { requests, ran: await page.evaluate(() => window.__ran ?? null) };
  } finally {
    await context.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

describe('export as HTML', () => {
  let browser;
  before(async () => { browser = await launchBrowser(); });
  after(() => browser?.close());

  for (const theme of ['light', 'dark']) {
    test(`a standalone file that looks like the screen (${theme})`, async () => {
      const session = await Session.open(browser, { files: { 'img/a.png': PNG } });
      try {
        await session.init({ theme });
        await session.show({ name: 'メモ.md', content: CONTENT });
        await session.page.keyboard.press('Control+s');
        const saved = await session.waitForPosted('exportHtml', (message) => message.type === 'exportHtml');
        assert.equal(saved.name, 'メモ.md');
        const html = saved.content;
        assert.match(html, /^<!doctype html>\n<html lang="ja" data-theme="(light|dark)">/);
        assert.match(html, new RegExp(`data-theme="${theme}"`));

        const parts = await session.page.evaluate((text) => {
          const saved = new DOMParser().parseFromString(text, 'text/html');
          const attributes = [...saved.querySelectorAll('*')].flatMap((element) => element.getAttributeNames());
          return {
            title: saved.title,
            scripts: saved.querySelectorAll('script').length,
            handlers: attributes.filter((name) => name.startsWith('on')),
            copyButtons: saved.querySelectorAll('.code-copy').length,
            images: [...saved.querySelectorAll('img')].map((image) => image.getAttribute('src').slice(0, 30)),
            math: saved.querySelectorAll('.katex').length,
            diagram: saved.querySelectorAll('svg').length,
            style: saved.querySelector('style')?.textContent ?? '',
          };
        }, html);
        assert.equal(parts.title, 'メモ.md');
        assert.equal(parts.scripts, 0);
        assert.deepEqual(parts.handlers, []);
        assert.equal(parts.copyButtons, 0);
        assert.deepEqual(parts.images, ['data:image/png;base64,iVBORw0K']);
        assert.ok(parts.math > 0, 'math is kept as rendered markup');
        assert.ok(parts.diagram > 0, 'the diagram is kept as SVG');
        assert.match(parts.style, /\.markdown-body/);
        assert.match(parts.style, /@font-face/);
        assert.doesNotMatch(parts.style, /url\("(?!data:|#)/, 'every style reference is inlined');

        const screen = await lookOfPage(session.page);
        const { looks, requests } = await openSaved(browser, html);
        assert.deepEqual(looks, screen);
        assert.deepEqual(requests, []);
        assert.equal(await session.page.evaluate(() => window.__trap), undefined);
      } finally {
        await session.close();
      }
    });
  }

  test('a saved hostile document fetches nothing and runs nothing when opened', async () => {
    const session = await Session.open(browser, { files: { 'img/a.png': PNG } });
    try {
      await session.init({ allowRemoteImages: true });
      await session.show({
        allowRemoteImages: true,
        content: [
          '# Hostile ![remote](https://images.example/x.png) ![local](img/a.png)',
          '<img src="https://images.example/raw.png" alt="raw"> <a href="https://example.com/" ping="https://example.com/p">link</a>',
          '<style>@import url("https://example.com/a.css")</style><div style="background:url(https://example.com/b.png)">s</div>',
          '<svg><image href="https://example.com/c.png"/></svg> $x^2$',
        ].join('\n\n'),
      });
      await session.page.keyboard.press('Control+s');
      const { content } = await session.waitForPosted('exportHtml', (message) => message.type === 'exportHtml');
      assert.match(content, /<meta http-equiv="Content-Security-Policy" content="default-src 'none';/);
      // A script and a remote load slipped into the file are stopped by the file's own policy.
      const probe = '<script>window.__ran = 1</script><img src="https://example.com/probe.png"></body>';
      const opened = await openFromDisk(browser, content.replace('</body>', probe));
      assert.deepEqual(opened, { requests: [], ran: null });
      assert.deepEqual((await openFromDisk(browser, content)).requests, []);
    } finally {
      await session.close();
    }
  });

  test('print completes deferred content first, then asks the host', async () => {
    const session = await Session.open(browser);
    try {
      await session.init();
      await session.show({ content: `${'Paragraph.\n\n'.repeat(400)}\`\`\`mermaid\nflowchart LR\n  A --> B\n\`\`\`\n` });
      await session.page.click('[data-command="print"]');
      await session.waitForPosted('print', (message) => message.type === 'print');
      assert.ok(await session.page.evaluate(() => document.querySelectorAll('[data-ui="document"] svg').length > 0),
        'the diagram far below was drawn before printing');
    } finally {
      await session.close();
    }
  });
});
