// Several instances of the program on one data folder, as several programs share one
// WebView2 data folder: each runs its own browser and document, and neither disturbs the
// other's life or files.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, describe, test } from 'node:test';
import { App, waitFor } from './harness.js';

const NOT_STARTED = 'Kestrune: WebView2 Runtime を開始できません。\n\n'
  + 'Microsoft Edge WebView2 Runtime が必要です。\n公式ダウンロードページを開きますか？';

function profileOf(app) {
  const option = '--user-data-dir=';
  const word = fs.readFileSync(`/proc/${app.browserPid()}/cmdline`, 'utf8')
    .split('\0').find((it) => it.startsWith(option));
  return word.slice(option.length);
}

async function shows(app, text) {
  await waitFor(`"${text}" on the page`, () => app.page.evaluate((wanted) =>
    document.querySelector('article.document')?.textContent.includes(wanted), text));
}

// Another instance of the same program folder, on the same data folder.
function besides(first) {
  const app = new App();
  app.appDir = first.appDir;
  app.dataDir = first.dataDir;
  return app;
}

describe('instances sharing a data folder', () => {
  const apps = [];
  after(async () => {
    for (const app of apps.reverse()) await app.dispose();
  });

  test('each shows its own document, outlives the other and leaves nothing behind', async () => {
    const first = new App();
    apps.push(first);
    const docs = path.join(first.root, 'docs');
    fs.mkdirSync(docs);
    fs.writeFileSync(path.join(docs, 'one.md'), '# One\n\nthe first document\n');
    fs.writeFileSync(path.join(docs, 'two.md'), '# Two\n\nthe second document\n');
    first.start({ args: [path.join(docs, 'one.md')] });
    await first.attach();
    await shows(first, 'the first document');
    const firstProfile = profileOf(first);
    // A big message of the first instance, written for its page and not read yet.
    const pending = path.join(firstProfile, 'host-messages', 'm7-0123456789abcdef.json');
    fs.mkdirSync(path.dirname(pending), { recursive: true });
    fs.writeFileSync(pending, '{}');

    const second = besides(first);
    apps.push(second);
    second.start({ args: [path.join(docs, 'two.md')] });
    await second.attach();
    await shows(second, 'the second document');
    const secondProfile = profileOf(second);
    assert.notEqual(secondProfile, firstProfile);
    assert.ok(fs.existsSync(pending), 'the second start leaves the first one\'s message file');
    await shows(first, 'the first document');

    assert.deepEqual(await first.close(), { code: 0, signal: null, leftovers: [] });
    fs.writeFileSync(path.join(docs, 'two.md'), '# Two\n\nthe second document, changed\n');
    await second.post({ type: 'reload' });
    await shows(second, 'the second document, changed');
    assert.deepEqual(await second.close(), { code: 0, signal: null, leftovers: [] });

    // Both profiles are free again: the next instance takes one of them, and what the
    // first instance left in it goes.
    const third = besides(first);
    apps.push(third);
    third.start({ args: [path.join(docs, 'one.md')] });
    await third.attach();
    await shows(third, 'the first document');
    assert.ok([firstProfile, secondProfile].includes(profileOf(third)), profileOf(third));
    assert.ok(!fs.existsSync(pending), 'the file of an instance that is gone is swept');
    assert.deepEqual(await third.close(), { code: 0, signal: null, leftovers: [] });
  });

  test('a browser profile that others may enter is refused, with the reason', async () => {
    const app = new App();
    apps.push(app);
    const profile = path.join(app.dataDir, 'WebView2', 'instance-1');
    fs.mkdirSync(profile, { recursive: true });
    fs.chmodSync(profile, 0o755);
    app.start();
    assert.deepEqual(await app.waitForExit(), { code: 0, signal: null });
    assert.ok(app.stderr.includes(NOT_STARTED), `stderr:\n${app.stderr}`);
    assert.ok(app.stderr.includes(`${profile} is open to other users (mode 0755)`), app.stderr);
  });
});
