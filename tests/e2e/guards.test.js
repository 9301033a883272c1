import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { APP_ORIGIN, PAGE_URL, launch, waitFor } from './harness.js';
import { connectToPage, pageTargets } from './plain-cdp.js';

describe('the web view stays on its page', () => {
  let app;
  before(async () => { app = await launch(); });
  after(() => app?.dispose());

  // Resolves with 'failed' or 'finished', whichever the request for url does first.
  function settled(url) {
    const matches = (request) => request.url() === url;
    const outcome = (event) => app.page.waitForEvent(event, { predicate: matches, timeout: 20_000 })
      .then(() => event.replace('request', ''));
    return Promise.race([outcome('requestfailed'), outcome('requestfinished')]);
  }

  test('navigating to another address leaves the page where it was', async () => {
    // A page loaded in its place, even from the same address, would lose the mark.
    await app.page.evaluate(() => { window.__stillHere = true; });
    for (const address of ['https://example.com/', `${APP_ORIGIN}/`, `${PAGE_URL}?x=1`]) {
      const request = settled(address);
      await app.page.evaluate((url) => { location.href = url; }, address);
      assert.equal(await request, 'failed', address);
      assert.equal(await app.page.evaluate(() => window.__stillHere === true && location.href), PAGE_URL, address);
    }
  });

  test('window.open opens nothing', async () => {
    await app.detach();
    const port = await app.debuggingPort();
    const page = await connectToPage(port, PAGE_URL);
    try {
      await page.evaluate("window.opened = [window.open('https://example.com/', '_blank'), window.open('', 'named')]; true");
      await waitFor('the opened windows to be gone', () => page.evaluate(
        'window.opened.every((opened) => opened === null || opened.closed)'));
      await waitFor('the app page to be the only page', async () => {
        const pages = await pageTargets(port);
        return pages.length === 1 && pages[0].url === PAGE_URL;
      });
      assert.equal(await page.evaluate('location.href'), PAGE_URL);
    } finally {
      page.close();
      await app.attach();
    }
  });

  test('an iframe stays empty', async () => {
    const sources = [PAGE_URL, 'https://example.com/', 'data:text/html,<p>framed</p>'];
    for (const [index, source] of sources.entries()) {
      const name = `probe${index}`;
      // The text the page can reach inside the frame once it has loaded: none at all.
      const text = await app.page.evaluate(([src, frameName]) => new Promise((resolve) => {
        const frame = document.createElement('iframe');
        frame.name = frameName;
        frame.onload = () => resolve(frame.contentDocument?.body?.textContent ?? null);
        setTimeout(() => resolve('no load event'), 10_000);
        frame.src = src;
        document.body.append(frame);
      }), [source, name]);
      assert.ok(!text, `${source}: ${text}`);
      assert.notEqual(app.page.frame({ name }).url(), source);
    }
  });
});
