import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { APP_ORIGIN, DOCUMENT_ORIGIN, launch } from './harness.js';

// What a fetch from the page sees: status, reason phrase, the headers it may read, body.
function fetchFromPage(page, url, init) {
  return page.evaluate(async ([address, options]) => {
    const response = await fetch(address, options);
    return {
      status: response.status,
      statusText: response.statusText,
      contentType: response.headers.get('content-type'),
      cacheControl: response.headers.get('cache-control'),
      body: await response.text(),
    };
  }, [url, init]);
}

const refusal = (status, body) => ({
  status,
  statusText: 'Blocked',
  contentType: 'text/plain',
  cacheControl: 'no-store',
  body,
});

describe('requests of the page', () => {
  let app;
  before(async () => { app = await launch(); });
  after(() => app?.dispose());

  test('a remote address is refused: fetch fails, an image gets 403', async () => {
    // The page policy stops a remote fetch before it leaves the page; an image, which the
    // policy lets through, reaches the host and is refused there.
    const fetched = await app.page.evaluate(
      () => fetch('https://example.com/').then((response) => `status ${response.status}`, (error) => error.name));
    assert.equal(fetched, 'TypeError');

    const [response, loaded] = await Promise.all([
      app.page.waitForResponse('https://example.com/image.png', { timeout: 20_000 }),
      app.page.evaluate(() => new Promise((resolve) => {
        const image = new Image();
        image.onload = () => resolve('loaded');
        image.onerror = () => resolve('failed');
        image.src = 'https://example.com/image.png';
      })),
    ]);
    assert.equal(loaded, 'failed');
    assert.equal(response.status(), 403);
    assert.equal(response.statusText(), 'Blocked');
    assert.equal(await response.text(), 'Network request blocked');
    assert.deepEqual(await response.allHeaders(), {
      'content-type': 'text/plain',
      'x-content-type-options': 'nosniff',
      'referrer-policy': 'no-referrer',
      'cache-control': 'no-store',
      'content-security-policy': "default-src 'none'; sandbox",
      'access-control-allow-origin': APP_ORIGIN,
    });
  });

  test('the app origin answers only GET, and only for files of the page', async () => {
    const page = app.page;
    assert.deepEqual(await fetchFromPage(page, '/index.html', { method: 'POST' }), refusal(403, 'Blocked'));
    assert.deepEqual(await fetchFromPage(page, '/missing.js'), refusal(404, 'Resource unavailable'));
  });

  test('the document origin answers the page across origins, 404 for what it lacks', async () => {
    // Without the app origin in Access-Control-Allow-Origin this fetch would throw.
    assert.deepEqual(
      await fetchFromPage(app.page, `${DOCUMENT_ORIGIN}/missing.png`, { mode: 'cors' }),
      refusal(404, 'Resource unavailable'));
  });
});
