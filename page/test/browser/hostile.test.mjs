import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { APP_ORIGIN, Session, launchBrowser } from './harness.mjs';

// Every case tries to set window.__trap, open a dialog, navigate or reach the network.
const TRAP = "window.__trap='ran';alert('ran')";
const CASES = [
  ['script tags', `<script>${TRAP}</script>\n\n<script src="https://evil.example/x.js"></script>`],
  ['event handlers', [
    `<img src="missing.png" onerror="${TRAP}">`,
    `<p onmouseover="${TRAP}" onclick="${TRAP}">hover</p>`,
    `<details open ontoggle="${TRAP}"><summary>s</summary>x</details>`,
    `<video><source onerror="${TRAP}"></video>`,
  ].join('\n\n')],
  ['javascript: links', [
    `[md](javascript:${TRAP})`,
    `<a href="javascript:${TRAP}">raw</a> <a href="JaVaScRiPt:${TRAP}">case</a>`,
    `<a href=" &#106;avascript:${TRAP}">entity</a> <a href="vbscript:x">vb</a>`,
    `[ref][r]\n\n[r]: javascript:${TRAP}`,
    `<a href="data:text/html,<script>${TRAP}</script>">data</a> <a href="file:///C:/Windows/">file</a>`,
  ].join('\n\n')],
  ['SVG with script', [
    `<svg><script>${TRAP}</script><a href="javascript:${TRAP}"><text y="20">svg link</text></a></svg>`,
    `<svg onload="${TRAP}"><animate onbegin="${TRAP}" attributeName="x" dur="1s"/></svg>`,
    `<img src="data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' onload='${TRAP}'/>">`,
  ].join('\n\n')],
  ['frames, forms and page-level tags', [
    '<iframe src="https://evil.example/"></iframe><object data="https://evil.example/"></object><embed src="x.swf">',
    '<form action="https://evil.example/"><input name="q"><button>send</button></form>',
    '<meta http-equiv="refresh" content="0;url=https://evil.example/"><base href="https://evil.example/">',
    '<link rel="stylesheet" href="https://evil.example/x.css"><style>body { display: none }</style>',
    '<div style="position:fixed;inset:0;background:red">cover</div>',
  ].join('\n\n')],
  ['diagrams and math with links', [
    '```mermaid\nflowchart LR\n  A --> B\n  click A call alert()\n  click B "javascript:alert(1)"\n```',
    `$\\href{javascript:${TRAP}}{x}$ and $$\\url{javascript:alert(1)}$$`,
  ].join('\n\n')],
  ['a huge table', `| ${Array.from({ length: 20 }, (_, i) => `h${i}`).join(' | ')} |\n|${' --- |'.repeat(20)}\n${
    Array.from({ length: 3000 }, (_, row) => `| ${Array.from({ length: 20 }, (_, i) => `${row}.${i}`).join(' | ')} |`).join('\n')}`],
  ['deeply nested lists and quotes', `${Array.from({ length: 1500 }, (_, i) => `${'  '.repeat(i)}- level ${i}`).join('\n')}\n\n${'>'.repeat(5000)} deep`],
  ['pathological emphasis and brackets', [
    '*a **a '.repeat(20_000),
    '_'.repeat(50_000),
    '['.repeat(50_000),
    `${'*'.repeat(30_000)}a${'*'.repeat(30_000)}`,
    '<'.repeat(30_000),
    '`'.repeat(40_000),
    `${'![a]('.repeat(10_000)}`,
  ].join('\n\n')],
];

describe('hostile documents', () => {
  let browser;
  let session;
  before(async () => {
    browser = await launchBrowser();
    session = await Session.open(browser);
    await session.init();
  });
  after(async () => {
    await session?.close();
    await browser?.close();
  });

  for (const [name, content] of CASES) {
    test(`${name}: inert, nothing runs, nothing navigates`, async () => {
      const from = (await session.posted()).length;
      await session.show({ content });
      // Hover, click and middle-click everything the document offers.
      await session.page.evaluate(() => {
        for (const element of document.querySelectorAll('[data-ui="document"] *')) {
          for (const type of ['mouseover', 'click', 'auxclick']) {
            element.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, button: type === 'auxclick' ? 1 : 0 }));
          }
        }
      });
      // Whatever the document tried would have happened by the time a new one shows.
      await session.show({ content: '# Still responsive' });
      assert.equal(await session.page.evaluate(() => window.__trap), undefined);
      assert.deepEqual(session.dialogs, []);
      assert.deepEqual(session.navigations, [`${APP_ORIGIN}/index.html`]);
      assert.deepEqual(session.outside, []);
      assert.deepEqual(session.context.pages().length, 1);
      const requests = (await session.postedSince(from)).filter((message) => message.type !== 'copy');
      assert.deepEqual(requests, [], name);
      assert.equal(await session.page.locator('[data-ui="document"] h1').textContent(), 'Still responsive');
    });
  }
});
