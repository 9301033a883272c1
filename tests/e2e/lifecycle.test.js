import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, describe, test } from 'node:test';
import { App, launch } from './harness.js';

const RUNTIME_MISSING = 'Kestrune: WebView2 Runtime が見つからないか、初期化できません。\n\n'
  + 'Microsoft Edge WebView2 Runtime が必要です。\n公式ダウンロードページを開きますか？';
const CRASHED = 'Kestrune: 表示エンジンが終了しました。Kestrune を起動し直してください。';

describe('start and end of the program', () => {
  const apps = [];
  after(async () => {
    for (const app of apps) await app.dispose();
  });

  test('SIGTERM closes in order: exit code 0 and no browser process left', async () => {
    const app = await launch();
    apps.push(app);
    await app.waitForMessage('init', (message) => message?.type === 'init');
    // Throws unless the browser runs below kestrune, which gives "none left" its meaning.
    app.browserPid();
    const closed = await app.close();
    assert.deepEqual(closed, { code: 0, signal: null, leftovers: [] });
  });

  test('without a browser the runtime text appears and the program ends cleanly', async () => {
    const app = new App();
    apps.push(app);
    const emptyFolder = path.join(app.root, 'no-browser');
    fs.mkdirSync(emptyFolder);
    app.start({ env: { WEBVIEW2_BROWSER_EXECUTABLE_FOLDER: emptyFolder } });
    const exit = await app.waitForExit();
    assert.deepEqual(exit, { code: 0, signal: null });
    assert.ok(app.stderr.includes(RUNTIME_MISSING), `stderr:\n${app.stderr}`);
    // The box answers Yes by itself; with no display the address is printed, not opened.
    const afterBox = app.stderr.slice(app.stderr.indexOf(RUNTIME_MISSING) + RUNTIME_MISSING.length) + app.stdout;
    assert.match(afterBox, /https:\/\/\S+/);
  });

  test('a crashed browser is reported and the program runs on until closed', async () => {
    const app = await launch();
    apps.push(app);
    await app.waitForMessage('init', (message) => message?.type === 'init');
    process.kill(app.browserPid(), 'SIGKILL');
    await app.waitForOutput(CRASHED);
    assert.ok(app.running, 'kestrune still runs after reporting the crash');
    const closed = await app.close();
    assert.equal(closed.code, 0);
    assert.deepEqual(closed.leftovers, []);
  });
});
