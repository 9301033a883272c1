import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { Session, documentMessage, freshSessions, launchBrowser } from './harness.mjs';

// The host answers "ready" with init and then, nearly always, a document: the page must
// not paint its empty state in between.
describe('the screen before the first document', () => {
  let session;
  freshSessions((opened) => { session = opened; });

  const shown = () => session.page.evaluate(() => ({
    empty: document.querySelector('.empty-state').checkVisibility(),
    document: document.querySelector('[data-ui="document"]').checkVisibility(),
  }));

  test('stays blank after init until the document arrives, which then shows alone', async () => {
    // Two frames: anything the page meant to paint after init has been painted.
    await session.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    assert.deepEqual(await shown(), { empty: false, document: false });
    await session.show({ content: '# Arrived\n' });
    assert.deepEqual(await shown(), { empty: false, document: true });
    await session.send({ type: 'error', message: 'ファイルを読み込めません。' });
    assert.deepEqual(await shown(), { empty: false, document: true });
  });

  for (const [what, message] of [
    ['an error', { type: 'error', message: 'ファイルを読み込めません。' }],
    ['a navigation state', { type: 'navigation', canGoBack: false, canGoForward: false }],
  ]) {
    test(`shows the empty state once ${what} says no document is coming`, async () => {
      await session.send(message);
      assert.deepEqual(await shown(), { empty: true, document: false });
    });
  }
});

describe('a host that answers "ready" at once', () => {
  let browser;
  before(async () => { browser = await launchBrowser(); });
  after(() => browser?.close());

  test('its messages, there before the page listens, are all taken in order', async () => {
    // The answer goes out the moment "ready" does, long before the page's main script has
    // loaded: init (dark), a document, then another that replaces it.
    const messages = [
      { type: 'init', settings: { theme: 'dark' }, recent: [], version: '1.0.5' },
      documentMessage({ content: '# First\n' }),
      documentMessage({ content: '# Second\n\nThe one that stays.' }),
    ];
    const session = await Session.open(browser, {
      hostScript: `(${(answer) => {
        const post = window.chrome.webview.postMessage;
        window.chrome.webview.postMessage = (message) => {
          post(message);
          if (message?.type === 'ready') for (const each of answer) window.__hostDouble.deliver(each);
        };
      }})(${JSON.stringify(messages)})`,
    });
    try {
      await session.rendered();
      const text = await session.page.locator('[data-ui="document"]').textContent();
      assert.equal(text.replace(/\s+/g, ' ').trim(), 'Second The one that stays.');
      assert.equal(await session.page.evaluate(() => document.documentElement.dataset.theme), 'dark');
      assert.deepEqual(session.errors, []);
    } finally {
      await session.close();
    }
  });
});

describe('the page\'s first script', () => {
  let browser;
  before(async () => { browser = await launchBrowser(); });
  after(() => browser?.close());

  test('says "ready" and starts the render worker before the main script has even arrived', async () => {
    const session = await Session.open(browser, {
      delays: { '/app.js': 1000 },
      hostScript: `(${() => {
        const post = window.chrome.webview.postMessage;
        window.chrome.webview.postMessage = (message) => {
          if (message?.type === 'ready') window.readyAt = performance.now();
          post(message);
        };
      }})()`,
    });
    try {
      const log = session.appLog;
      assert.ok(log.indexOf('asked /render-worker.js') < log.indexOf('answered /app.js'), log.join(', '));
      const [readyAt, appArrived] = await session.page.evaluate(() => [window.readyAt,
        performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('/app.js')).responseStart]);
      assert.ok(readyAt < appArrived, `ready at ${readyAt} ms, app.js at ${appArrived} ms`);
      await session.init();
      await session.show({ content: '# Arrived\n' });
      assert.equal(await session.page.locator('[data-ui="document"] h1').textContent(), 'Arrived');
      // The worker the first script started is the one that rendered: no second one.
      assert.equal(session.appRequests.filter((request) => request === '/render-worker.js').length, 1);
      assert.deepEqual(session.errors, []);
    } finally {
      await session.close();
    }
  });
});
