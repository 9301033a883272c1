import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { freshSessions } from './harness.mjs';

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
