import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { documentMessage, freshSessions, waitUntil } from './harness.mjs';

const ui = (name) => `[data-ui="${name}"]`;

describe('the message channel', () => {
  let session;
  freshSessions((opened) => { session = opened; });

  const toasts = () => session.page.locator(`${ui('toasts')} .toast-text`).allTextContents();
  const documentText = () => session.page.locator(ui('document')).textContent();

  test('"ready" goes out once; the page keeps no record of the channel for anyone to read', async () => {
    const odd = ['document', null, 42, [{ type: 'init' }], { type: 'init', settings: [], recent: [] }];
    for (const message of odd) await session.send(message);
    assert.deepEqual(await session.posted(), [{ type: 'ready' }]);
    // The host double is the test's own; any other such global would ship with the product.
    const globals = await session.page.evaluate(() => Object.getOwnPropertyNames(window)
      .filter((name) => name.startsWith('__') && name !== '__hostDouble'));
    assert.deepEqual(globals, []);
  });

  test('malformed host messages change nothing', async () => {
    await session.show({ content: '# Kept\n\nThe document on screen.' });
    const before = await session.posted();
    const valid = documentMessage({ content: '# Replaced' });
    const malformed = [
      { ...valid, content: 5 },
      { ...valid, name: undefined },
      { ...valid, navigation: { canGoBack: true } },
      { ...valid, resourceUnavailable: -1 },
      { ...valid, type: 'Document' },
      { type: 'navigation', canGoBack: 'yes', canGoForward: true },
      { type: 'navigation', canGoBack: true },
      { type: 'error' },
      { type: 'error', message: 'ファイルを読み込めません。', code: 5 },
      { ...valid, resourceWarning: '注意', resourceWarningCode: null },
      { type: 'status', message: 7 },
      { type: 'action', action: 'historyUp' },
      { type: 'action' },
      { type: 'resourcesPrepared', snapshotId: 1, unavailable: 0 },
      { type: 'init', settings: { theme: 'dark' }, recent: 'none' },
      { type: 'init', settings: null, recent: [] },
      { type: 7 },
      { type: '__proto__' },
      { kind: 'document' },
    ];
    for (const message of malformed) await session.send(message);
    assert.match(await documentText(), /The document on screen/);
    assert.deepEqual(await toasts(), []);
    assert.deepEqual(await session.posted(), before);
    assert.equal(await session.page.locator('[data-command="back"]').isDisabled(), true);
    assert.equal(await session.page.evaluate(() => document.documentElement.dataset.theme), 'light');
    assert.deepEqual(session.errors, []);
  });

  test('error and status texts show as they arrive; an error leaves the document on screen', async () => {
    await session.show({ name: 'kept.md', content: '# Kept\n\nStill here.' });
    await session.send({ type: 'error', message: 'ファイルを読み込めません。' });
    await session.send({ type: 'status', message: 'HTML を保存しました。' });
    assert.deepEqual(await toasts(), ['ファイルを読み込めません。', 'HTML を保存しました。']);
    assert.equal(await session.page.locator(`${ui('toasts')} [role="alert"]`).count(), 1);
    assert.match(await documentText(), /Still here/);
    assert.equal(await session.page.locator(ui('status-name')).textContent(), 'kept.md');
  });

  test('host texts follow the interface language by their code; the host\'s text stands for any other', async () => {
    const lastToast = async () => (await toasts()).at(-1);
    const banner = () => session.page.locator(`${ui('banner')} .banner-text`).allTextContents();
    const warning = 'この WSL 環境ではフォルダーの確認ができません。';
    const cases = [
      [{ type: 'error', code: 'cannotReadFile', message: 'ファイルを読み込めません。' },
        'ファイルを読み込めません。',
        'The file cannot be read. Check that it exists, that you may read it and that it is at most 8 MiB.'],
      [{ type: 'status', code: 'htmlSaved', message: 'HTML を保存しました。' }, 'HTML を保存しました。', 'HTML saved.'],
      [{ type: 'error', code: 'notYetKnown', message: '新しい知らせ' }, '新しい知らせ', '新しい知らせ'],
      [{ type: 'error', code: 'toString', message: '継承した名前' }, '継承した名前', '継承した名前'],
      [{ type: 'error', message: 'コードのない知らせ' }, 'コードのない知らせ', 'コードのない知らせ'],
    ];
    for (const language of ['en', 'ja']) {
      await session.init({ language });
      for (const [message, ja, en] of cases) {
        await session.send(message);
        assert.equal(await lastToast(), language === 'en' ? en : ja, `${language} ${message.code}`);
      }
      await session.show({ resourceWarning: warning, resourceWarningCode: 'folderUnchecked' });
      assert.deepEqual(await banner(), [language === 'en'
        ? 'Document opened. This WSL environment cannot check the document\'s folder, so relative images and links are not available.'
        : warning]);
      await session.show({ resourceWarning: warning, resourceWarningCode: 'notYetKnown' });
      assert.deepEqual(await banner(), [warning]);
    }
    assert.deepEqual(session.errors, []);
  });

  test('the status line names the document and its encoding', async () => {
    await session.show({ name: 'メモ.md', encoding: 'Shift-JIS', manualReload: true });
    assert.equal(await session.page.locator(ui('status-name')).textContent(), 'メモ.md');
    assert.match(await session.page.locator(ui('status-details')).textContent(), /^Shift-JIS · 自動再読み込みなし$/);
  });

  test('back and forward follow the host\'s navigation state', async () => {
    const state = async () => session.page.evaluate(() => ['back', 'forward']
      .map((name) => !document.querySelector(`[data-command="${name}"]`).disabled));
    await session.show({ navigation: { canGoBack: true, canGoForward: false } });
    assert.deepEqual(await state(), [true, false]);
    await session.send({ type: 'navigation', canGoBack: false, canGoForward: true });
    assert.deepEqual(await state(), [false, true]);
  });

  test('buttons, keys and host actions send their requests', async () => {
    const page = session.page;
    await session.show({
      navigation: { canGoBack: true, canGoForward: true },
      recent: [{ name: 'older.md', path: 'C:\\docs\\older.md' }, { bad: true }],
    });
    const click = (selector) => () => page.click(selector);
    const press = (keys) => () => page.keyboard.press(keys);
    const act = (action) => () => session.send({ type: 'action', action });
    const cases = [
      ['open button', click('[data-command="open"]'), { type: 'open' }],
      ['Ctrl+O', press('Control+o'), { type: 'open' }],
      ['reload button', click('[data-command="reload"]'), { type: 'reload' }],
      ['F5', press('F5'), { type: 'reload' }],
      ['Ctrl+R', press('Control+r'), { type: 'reload' }],
      ['back button', click('[data-command="back"]'), { type: 'navigate', direction: 'back' }],
      ['forward button', click('[data-command="forward"]'), { type: 'navigate', direction: 'forward' }],
      ['Alt+Left', press('Alt+ArrowLeft'), { type: 'navigate', direction: 'back' }],
      ['Alt+Right', press('Alt+ArrowRight'), { type: 'navigate', direction: 'forward' }],
      ['action historyBack', act('historyBack'), { type: 'navigate', direction: 'back' }],
      ['action historyForward', act('historyForward'), { type: 'navigate', direction: 'forward' }],
      ['full screen button', click('[data-command="fullscreen"]'), { type: 'fullscreen' }],
      ['print button', click('[data-command="print"]'), { type: 'print' }],
      ['Ctrl+P', press('Control+p'), { type: 'print' }],
      ['recent file', async () => {
        await page.click('[data-menu="recent"]');
        await page.click(`${ui('recent-menu')} >> text=older.md`);
      }, { type: 'openRecent', path: 'C:\\docs\\older.md' }],
    ];
    for (const [how, run, expected] of cases) {
      const from = (await session.posted()).length;
      await run();
      const sent = await waitUntil(how, async () => {
        const posted = await session.postedSince(from);
        return posted.length > 0 && posted;
      });
      assert.deepEqual(sent, [expected], how);
    }
    // Only one entry of the list was usable.
    await page.click('[data-menu="recent"]');
    assert.equal(await page.locator(`${ui('recent-menu')} [role="menuitem"]`).count(), 1);
  });

  test('a dropped file goes to the host as an additional object; nothing navigates', async () => {
    await session.page.evaluate(() => {
      const data = new DataTransfer();
      data.items.add(new File(['# dropped'], 'dropped.md'));
      for (const type of ['dragenter', 'dragover', 'drop']) {
        document.body.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true }));
      }
    });
    assert.deepEqual(await session.postedSince(1), [
      { type: 'drop', additionalObjects: [{ kind: 'File', name: 'dropped.md' }] },
    ]);
    assert.equal(await session.page.locator(ui('drop')).isHidden(), true);
  });
});
