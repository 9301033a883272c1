import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { APP_ORIGIN, DOCUMENT_ORIGIN, PAGE_URL, launch } from './harness.js';

const PAGE_POLICY = "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
  + "img-src 'self' https: data: blob:; font-src 'self' data:; "
  + `connect-src 'self' ${DOCUMENT_ORIGIN}; worker-src 'self' blob:; object-src 'none'; `
  + "frame-src 'none'; base-uri 'none'; form-action 'none'";

describe('the page under its security headers', () => {
  let app;
  before(async () => { app = await launch(); });
  after(() => app?.dispose());

  test('every file of the page comes with exactly the page profile', async () => {
    const responses = [];
    const collect = (response) => {
      if (response.url().startsWith(`${APP_ORIGIN}/`)) responses.push(response);
    };
    app.page.on('response', collect);
    try {
      await app.page.reload({ waitUntil: 'load' });
    } finally {
      app.page.off('response', collect);
    }

    const main = responses.find((response) => response.url() === PAGE_URL);
    assert.ok(main, 'the reload fetched the page');
    assert.equal(main.status(), 200);
    assert.equal(main.statusText(), 'OK');
    assert.deepEqual(await main.allHeaders(), {
      'content-type': 'text/html; charset=utf-8',
      'x-content-type-options': 'nosniff',
      'referrer-policy': 'no-referrer',
      'cache-control': 'no-cache',
      'content-security-policy': PAGE_POLICY,
    });
    assert.ok(responses.length > 1, 'the page loaded files of its own');
    for (const response of responses) {
      const headers = await response.allHeaders();
      assert.equal(Object.keys(headers).length, 5, response.url());
      assert.equal(headers['content-security-policy'], PAGE_POLICY, response.url());
      assert.equal(headers['cache-control'], 'no-cache', response.url());
    }
  });

  test('an inline script does not run', async () => {
    const outcome = await app.page.evaluate(() => new Promise((resolve) => {
      const script = document.createElement('script');
      let ran = false;
      document.addEventListener('securitypolicyviolation', (event) => {
        resolve({ ran, directive: event.effectiveDirective });
      }, { once: true });
      setTimeout(() => resolve({ ran, directive: 'no violation reported' }), 5000);
      script.textContent = 'window.__inlineScriptRan = true;';
      document.body.append(script);
      ran = window.__inlineScriptRan === true;
    }));
    assert.deepEqual(outcome, { ran: false, directive: 'script-src-elem' });
  });
});
