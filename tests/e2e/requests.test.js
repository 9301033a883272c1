import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { App, APP_ORIGIN, DOCUMENT_ORIGIN, launch } from './harness.js';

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

describe('images as big as a served file may be', () => {
  const LIMIT = 32 * 1024 * 1024;
  const biggest = crypto.randomBytes(LIMIT);
  let app;
  before(async () => {
    app = new App();
    const folder = path.join(app.root, 'docs');
    fs.mkdirSync(folder);
    // Not shown in the document: its own loads would spend the image budget.
    fs.writeFileSync(path.join(folder, 'doc.md'), '# Big images');
    fs.writeFileSync(path.join(folder, 'biggest.png'), biggest);
    fs.writeFileSync(path.join(folder, 'over.png'), Buffer.concat([biggest, Buffer.from([0])]));
    app.start({ args: [path.join(folder, 'doc.md')] });
    await app.attach();
    await app.waitForMessage('the document', (message) => message?.type === 'document');
  });
  after(() => app?.dispose());

  test('one of 32 MiB arrives byte for byte, one a byte bigger is refused', async () => {
    const got = await app.page.evaluate(async (address) => {
      const response = await fetch(address);
      const body = new Uint8Array(await response.arrayBuffer());
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
      return {
        status: response.status,
        contentType: response.headers.get('content-type'),
        cacheControl: response.headers.get('cache-control'),
        length: body.length,
        digest: [...digest].map((byte) => byte.toString(16).padStart(2, '0')).join(''),
      };
    }, `${DOCUMENT_ORIGIN}/biggest.png`);
    assert.deepEqual(got, {
      status: 200,
      contentType: 'image/png',
      cacheControl: 'no-store',
      length: LIMIT,
      digest: crypto.createHash('sha256').update(biggest).digest('hex'),
    });
    assert.deepEqual(await fetchFromPage(app.page, `${DOCUMENT_ORIGIN}/over.png`),
      refusal(404, 'Resource unavailable'));
  });
});
