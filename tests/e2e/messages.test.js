import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch } from './harness.js';

const GENERIC_ERROR = '操作を処理できませんでした。';

describe('the page message channel', () => {
  let app;
  before(async () => { app = await launch(); });
  after(() => app?.dispose());

  // The host answers in order, so whatever it replies to the messages posted first
  // arrives before the init that answers the "ready" posted after them. Documents are
  // left out: a "ready" may be followed by one at any time.
  async function repliesBefore(messages) {
    const from = (await app.received()).length;
    for (const message of messages) await app.post(message);
    await app.post({ type: 'ready' });
    await app.waitForMessage('init', (message) => message?.type === 'init', from);
    const replies = (await app.received()).slice(from).filter((message) => message?.type !== 'document');
    return replies.slice(0, replies.findIndex((message) => message?.type === 'init'));
  }

  test('"ready" is answered with init, the second time too', async () => {
    const first = await app.waitForMessage('init', (message) => message?.type === 'init');
    assert.deepEqual(first, { type: 'init', settings: {}, recent: first.recent, version: '1.0.5' });
    assert.ok(Array.isArray(first.recent));

    assert.deepEqual(await repliesBefore([]), []);
    // The welcome document opened after the first one, so only the recent list differs.
    const inits = (await app.received()).filter((message) => message?.type === 'init');
    assert.equal(inits.length, 2);
    assert.deepEqual({ ...inits[1], recent: first.recent }, first);
    assert.ok(inits[1].recent.some((entry) => entry.path.endsWith('\\samples\\Welcome.md')));
  });

  test('a message that is not valid JSON gets the generic error', async () => {
    // A lone surrogate survives JSON.stringify only as the escape \ud800, which strict
    // JSON parsers refuse: a way for a page can hand the host JSON it cannot parse.
    assert.deepEqual(await repliesBefore([{ type: 'noSuchType', text: '\ud800' }]),
      [{ type: 'error', code: 'operationFailed', message: GENERIC_ERROR }]);
  });

  test('strings, unknown and outgoing-only types and malformed types get no reply', async () => {
    assert.deepEqual(await repliesBefore([
      'ready',
      { type: 'noSuchType' },
      { type: 'init' },
      { type: 7 },
      { kind: 'ready' },
      [{ type: 'ready' }],
    ]), []);
  });
});
