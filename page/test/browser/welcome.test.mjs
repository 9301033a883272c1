import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { Session, launchBrowser, waitUntil } from './harness.mjs';

const WELCOME = fs.readFileSync(path.resolve(import.meta.dirname, '../../../samples/Welcome.md'), 'utf8');
// Set to a folder to keep pictures of both themes.
const SCREENSHOTS = process.env.KESTRUNE_SCREENSHOTS;

describe('the Welcome document', () => {
  let browser;
  before(async () => { browser = await launchBrowser(); });
  after(() => browser?.close());

  for (const theme of ['light', 'dark']) {
    test(`shows everything it describes (${theme})`, async () => {
      const session = await Session.open(browser, { viewport: { width: 1280, height: 860 } });
      try {
        await session.init({ theme, outlineOpen: true, darkMode: theme === 'dark' });
        await session.show({ path: 'C:\\Kestrune\\samples\\Welcome.md', name: 'Welcome.md', content: WELCOME });
        const parts = await session.page.evaluate(() => {
          const body = document.querySelector('[data-ui="document"]');
          const count = (selector) => body.querySelectorAll(selector).length;
          return {
            tables: count('table:not(details table)'),
            tasks: count('input[type="checkbox"]'),
            math: count('.katex'),
            alerts: count('.markdown-alert'),
            footnotes: count('.footnotes li, section.footnotes li'),
            code: count('.code-block'),
            diagrams: count('.mermaid-block'),
            metadata: /version/.test(body.querySelector('details')?.textContent ?? ''),
          };
        });
        assert.deepEqual(parts, {
          tables: 1, tasks: 4, math: parts.math, alerts: 2, footnotes: 1, code: 3, diagrams: 1, metadata: true,
        });
        assert.ok(parts.math >= 3, `math: ${parts.math}`);
        const outline = await session.page.locator('[data-ui="outline-list"] li').allTextContents();
        assert.deepEqual([outline[0], outline.at(-1)], ['Kestrune へようこそ', 'English']);

        const from = (await session.posted()).length;
        await session.page.click('[data-ui="document"] a:text("the Japanese part again")');
        const [follow] = await session.postedSince(from);
        // The host decodes escapes, so either spelling of the same link opens it.
        assert.deepEqual({ ...follow, href: decodeURIComponent(follow.href) }, { type: 'openRelative', href: 'Welcome.md#できること' });

        if (SCREENSHOTS) {
          fs.mkdirSync(SCREENSHOTS, { recursive: true });
          await session.page.locator('[data-ui="scroller"]').evaluate((scroller) => { scroller.scrollTop = 0; });
          await session.page.evaluate(() => document.fonts.ready);
          await session.page.screenshot({ path: path.join(SCREENSHOTS, `welcome-${theme}.png`) });
          await session.page.locator('[data-ui="document"] .mermaid-block').evaluate((block) => block.scrollIntoView());
          await waitUntil('the diagram', () => session.page.evaluate(
            () => document.querySelector('[data-ui="document"] .mermaid-block svg') !== null));
          await session.page.screenshot({ path: path.join(SCREENSHOTS, `welcome-${theme}-diagram.png`) });
        }
        assert.deepEqual(session.errors, []);
      } finally {
        await session.close();
      }
    });
  }
});
