import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, test } from 'node:test';
import { App, DOCUMENT_ORIGIN, waitFor } from './harness.js';

// Every app below sees <root>/c as C: and <root>/wsl as the distribution Ubuntu.
const volumesOf = (app) => ({
  drives: { C: path.join(app.root, 'c') },
  wsl: { Ubuntu: path.join(app.root, 'wsl') },
});

function writeFiles(folder, files) {
  for (const [name, content] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(folder, name)), { recursive: true });
    fs.writeFileSync(path.join(folder, name), content);
  }
}

// A fresh app with its fixture files written before it starts; options(app) gives what
// start() takes.
async function launchWith(files, options = () => ({})) {
  const app = new App();
  try {
    writeFiles(app.root, files);
    app.start({ volumes: volumesOf(app), ...options(app) });
    await app.attach();
    return app;
  } catch (error) {
    await app.dispose().catch(() => {});
    throw error;
  }
}

const isDocument = (name) => (message) => message?.type === 'document' && message.name === name;

async function logLength(app) {
  return (await app.received()).length;
}

// Posts a message and resolves with the first reply of the given type that follows it.
async function request(app, message, type) {
  const from = await logLength(app);
  await app.post(message);
  return app.waitForMessage(type, (reply) => reply?.type === type, from);
}

function utf16le(text) {
  return Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, 'utf16le')]);
}

describe('a document named on the command line', () => {
  const apps = [];
  after(async () => {
    for (const app of apps) await app.dispose();
  });

  const cases = [
    {
      name: 'an absolute POSIX path, UTF-8',
      file: 'a.md',
      bytes: Buffer.from('# 見出し\r\n本文 — ü\n'),
      args: (app) => [path.join(app.root, 'c/docs/a.md')],
      cwd: '.',
      content: '# 見出し\r\n本文 — ü\n',
      encoding: 'UTF-8',
    },
    {
      name: 'a path relative to the working directory, UTF-16 LE',
      file: 'b.txt',
      bytes: utf16le('二行の\n文書'),
      args: () => ['docs/b.txt'],
      cwd: 'c',
      content: '二行の\n文書',
      encoding: 'UTF-16 LE',
    },
  ];

  for (const { name, file, bytes, args, cwd, content, encoding } of cases) {
    test(name, async () => {
      const app = await launchWith({ [`c/docs/${file}`]: bytes }, (it) => ({ args: args(it), cwd }));
      apps.push(app);
      const shown = await app.waitForMessage(file, isDocument(file));
      const where = `C:\\docs\\${file}`;
      assert.deepEqual(shown, {
        type: 'document',
        path: where,
        name: file,
        content,
        encoding,
        modified: false,
        manualReload: false,
        imageBaseUrl: `${DOCUMENT_ORIGIN}/`,
        navigationId: '1',
        navigation: { canGoBack: false, canGoForward: false },
        historyNavigation: false,
        recent: [{ name: file, path: where }],
      });
    });
  }
});

describe('a document that cannot be read, with the interface in English', () => {
  let app;
  after(() => app?.dispose());

  test('is reported in English; the host sends its Japanese text with the code', async () => {
    app = await launchWith({
      'app/data/settings.json': JSON.stringify({ version: 1, settings: { language: 'en' }, recent: [] }),
      'c/docs/other.md': '# Other',
    }, (it) => ({ args: [path.join(it.root, 'c/docs/missing.md')] }));
    const error = await app.waitForMessage('the error', (message) => message?.type === 'error');
    assert.deepEqual(error, {
      type: 'error',
      code: 'cannotReadFile',
      message: 'ファイルを読み込めません。存在・アクセス権とサイズ（8 MiB 以下）を確認してください。',
    });
    const shown = await waitFor('the error on the page', async () => {
      const texts = await app.page.locator('[data-ui="toasts"] [role="alert"] .toast-text').allTextContents();
      return texts.length > 0 && texts;
    });
    assert.deepEqual(shown,
      ['The file cannot be read. Check that it exists, that you may read it and that it is at most 8 MiB.']);
  });
});

describe('links, history and reload', () => {
  let app;
  before(async () => {
    app = await launchWith({ 'c/docs/a.md': 'A as opened', 'c/docs/b.md': 'B as opened' },
      (it) => ({ args: [path.join(it.root, 'c/docs/a.md')] }));
    await app.waitForMessage('a.md', isDocument('a.md'));
    // The files change under the app below; only the explicit reload may pick that up.
    await app.post({ type: 'settings', settings: { autoReload: false } });
  });
  after(() => app?.dispose());

  const docs = (name) => path.join(app.root, 'c/docs', name);

  test('a relative link with a fragment opens its target as a new entry', async () => {
    const shown = await request(app, { type: 'openRelative', href: 'b.md#intro' }, 'document');
    assert.equal(shown.path, 'C:\\docs\\b.md');
    assert.equal(shown.content, 'B as opened');
    assert.equal(shown.fragment, 'intro');
    assert.equal(shown.navigationId, '2');
    assert.deepEqual(shown.navigation, { canGoBack: true, canGoForward: false });
    assert.equal(shown.modified, false);
    assert.equal(shown.historyNavigation, false);
  });

  test('back and forward show the text as it was loaded, not as it is now', async () => {
    fs.rmSync(docs('a.md'));
    fs.writeFileSync(docs('b.md'), 'B changed on disk');

    const back = await request(app, { type: 'navigate', direction: 'back' }, 'document');
    assert.deepEqual([back.name, back.content, back.navigationId], ['a.md', 'A as opened', '1']);
    assert.equal(back.historyNavigation, true);
    assert.equal(back.modified, false);
    assert.deepEqual(back.navigation, { canGoBack: false, canGoForward: true });

    const forward = await request(app, { type: 'navigate', direction: 'forward' }, 'document');
    assert.deepEqual([forward.name, forward.content, forward.navigationId], ['b.md', 'B as opened', '2']);
    assert.equal(forward.historyNavigation, true);
    assert.equal(forward.modified, false);
    assert.equal(forward.fragment, 'intro');
    assert.deepEqual(forward.navigation, { canGoBack: true, canGoForward: false });
  });

  test('reload reads the file again, keeps the entry and marks the text modified', async () => {
    const reloaded = await request(app, { type: 'reload' }, 'document');
    assert.deepEqual([reloaded.name, reloaded.content, reloaded.navigationId], ['b.md', 'B changed on disk', '2']);
    assert.equal(reloaded.modified, true);
    assert.equal(reloaded.historyNavigation, false);
    assert.deepEqual(reloaded.navigation, { canGoBack: true, canGoForward: false });
    // A reload is no new visit: the recent list is as the two openings left it.
    assert.deepEqual(reloaded.recent.map((entry) => entry.name), ['b.md', 'a.md']);
  });
});

describe('automatic reload', () => {
  let app;
  before(async () => {
    app = await launchWith({ 'c/docs/watched.md': 'version 0\n' },
      (it) => ({ args: [path.join(it.root, 'c/docs/watched.md')] }));
    await app.waitForMessage('watched.md', isDocument('watched.md'));
  });
  after(() => app?.dispose());

  test('a burst of saves by another program ends in one reload with the final text', async () => {
    await app.post({ type: 'settings', settings: { autoReload: true } });
    // With a single entry, "back" only answers with navigation, after the settings above.
    await request(app, { type: 'navigate', direction: 'back' }, 'navigation');

    const from = await logLength(app);
    const writer = [
      'const fs = require("node:fs");',
      'const pause = new Int32Array(new SharedArrayBuffer(4));',
      'for (let i = 1; i <= 8; i++) {',
      '  fs.writeFileSync(process.argv[1], `version ${i}\\n`);',
      '  Atomics.wait(pause, 0, 0, 20);',
      '}',
    ].join('\n');
    await promisify(execFile)(process.execPath, ['-e', writer, path.join(app.root, 'c/docs/watched.md')]);
    const writesDone = await logLength(app);

    await app.waitForMessage('the reload', isDocument('watched.md'), from);
    // Long past the quiet period, so a second reload would have arrived by now.
    await new Promise((resolve) => setTimeout(resolve, 2_000));
    const log = await app.received();
    const reloads = log.map((message, index) => ({ message, index }))
      .slice(from).filter(({ message }) => isDocument('watched.md')(message));
    assert.equal(reloads.length, 1, JSON.stringify(reloads.map(({ message }) => message.content)));
    const [{ message, index }] = reloads;
    assert.ok(index >= writesDone, 'the reload came while the saves were still going on');
    assert.equal(message.content, 'version 8\n');
    assert.equal(message.modified, true);
    assert.equal(message.navigationId, '1');
  });
});

describe('the recent list', () => {
  const names = Array.from({ length: 13 }, (_, i) => `f${String(i + 1).padStart(2, '0')}.md`);
  let app;
  before(async () => {
    app = await launchWith(Object.fromEntries(names.map((name) => [`c/r/${name}`, `# ${name}`])),
      (it) => ({ args: [path.join(it.root, 'c/r', names[0])] }));
    await app.waitForMessage(names[0], isDocument(names[0]));
  });
  after(() => app?.dispose());

  const entry = (name) => ({ name, path: `C:\\r\\${name}` });
  // settings.json is replaced in the background while the document goes out: the list
  // as it stands once the file says so, or as it stood when the wait gave up.
  async function savedRecent(expected) {
    const read = () => JSON.parse(fs.readFileSync(app.settingsPath, 'utf8')).recent;
    await waitFor('settings.json to hold the list', () => JSON.stringify(read()) === JSON.stringify(expected), 5000).catch(() => {});
    return read();
  }

  test('holds the newest 12 of 13 opened files, newest first, in settings.json', async () => {
    const from = await logLength(app);
    for (const name of names.slice(1)) await app.post({ type: 'openRelative', href: name });
    const last = await app.waitForMessage(names[12], isDocument(names[12]), from);

    const expected = names.slice(1).reverse().map(entry);
    assert.deepEqual(await savedRecent(expected), expected);
    assert.deepEqual(last.recent, expected);
  });

  test('opening a listed file again moves it to the front without growing the list', async () => {
    await request(app, { type: 'openRelative', href: 'f05.md' }, 'document');
    const expected = ['f05.md', ...names.slice(1).reverse().filter((name) => name !== 'f05.md')].map(entry);
    assert.deepEqual(await savedRecent(expected), expected);
  });
});

describe('a document inside WSL', () => {
  const picture = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0xff, 0xfe, 0x80, 0x7f, 0x0d]);
  let app;
  before(async () => {
    app = await launchWith({ 'wsl/notes/w.md': '![](pic.png)', 'wsl/notes/pic.png': picture, 'wsl/notes/other.png': picture },
      () => ({ args: ['\\\\wsl.localhost\\Ubuntu\\notes\\w.md'] }));
  });
  after(() => app?.dispose());

  function fetchFromPage(url) {
    return app.page.evaluate(async (address) => {
      const response = await fetch(address);
      return {
        status: response.status,
        contentType: response.headers.get('content-type'),
        bytes: [...new Uint8Array(await response.arrayBuffer())],
      };
    }, url);
  }

  // The page asks for its own images as soon as it has rendered, so the snapshot is
  // prepared once that answer has gone out; a second request reads nothing.
  test('serves its images only from the snapshot: what was prepared, as it was read', async () => {
    const shown = await app.waitForMessage('w.md', isDocument('w.md'));
    assert.equal(shown.path, '\\\\wsl.localhost\\Ubuntu\\notes\\w.md');
    assert.equal(shown.snapshotId, '1');
    assert.equal(shown.manualReload, true);
    assert.ok(shown.imageBaseUrl.endsWith('__snapshot__:/1/'), shown.imageBaseUrl);
    const prepared = await app.waitForMessage('resourcesPrepared', (message) => message?.type === 'resourcesPrepared');
    assert.deepEqual(prepared, { type: 'resourcesPrepared', snapshotId: '1', unavailable: 0 });

    fs.writeFileSync(path.join(app.root, 'wsl/notes/pic.png'), Buffer.from('changed on disk'));
    assert.deepEqual(await fetchFromPage(`${shown.imageBaseUrl}pic.png`), { status: 200, contentType: 'image/png', bytes: [...picture] });
    const again = await request(app, { type: 'prepareResources', snapshotId: '1', resources: [`${shown.imageBaseUrl}other.png`] },
      'resourcesPrepared');
    assert.deepEqual(again, { type: 'resourcesPrepared', snapshotId: '1', unavailable: 0 });
    assert.equal((await fetchFromPage(`${shown.imageBaseUrl}other.png`)).status, 404);
  });
});

describe('a folder beside another whose name differs only in letter case', () => {
  const secret = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x01, 0x02]);
  let app;
  before(async () => {
    // C: is an ordinary Linux folder: Notes and notes are two folders.
    app = await launchWith({
      'c/Notes/doc.md': '![](pic.png) [next](next.md)',
      'c/notes/private.png': secret,
      'c/notes/secret.md': 'private text',
    }, (it) => {
      fs.symlinkSync('../notes/private.png', path.join(it.root, 'c/Notes/pic.png'));
      fs.symlinkSync('../notes/secret.md', path.join(it.root, 'c/Notes/next.md'));
      return { args: [path.join(it.root, 'c/Notes/doc.md')] };
    });
    await app.waitForMessage('doc.md', isDocument('doc.md'));
  });
  after(() => app?.dispose());

  test('an image reached through a link into the other folder is not served', async () => {
    const status = await app.page.evaluate(
      async (address) => (await fetch(address)).status, `${DOCUMENT_ORIGIN}/pic.png`);
    assert.equal(status, 404);
  });

  test('a link into the other folder is not followed', async () => {
    const reply = await request(app, { type: 'openRelative', href: 'next.md' }, 'error');
    assert.equal(reply.message, 'リンク先が見つからないか、文書フォルダーの外を参照しています。');
  });
});

describe('dialogs and the clipboard', () => {
  let app;
  const answers = () => path.join(app.root, 'answers.txt');
  const clipboard = () => path.join(app.root, 'clipboard.txt');
  // The dialogs shown so far, one object each.
  const dialogs = () => fs.readFileSync(`${answers()}.log`, 'utf8').trim().split('\n').map((line) => JSON.parse(line));
  // It suggests the page's name as an HTML file and starts in the app's own folder.
  const saveDialog = () => ({
    dialog: 'save',
    title: 'HTML として保存',
    fileName: 'notes.md.html',
    folder: app.appDir,
    fileTypes: [['HTML', '*.html']],
    defaultExtension: 'html',
  });

  before(async () => {
    app = await launchWith({ 'c/docs/picked.md': '選んだ文書\n', 'out/.keep': '' }, (it) => ({
      env: {
        KESTRUNE_TEST_DIALOG_ANSWERS: path.join(it.root, 'answers.txt'),
        KESTRUNE_TEST_CLIPBOARD: path.join(it.root, 'clipboard.txt'),
      },
    }));
    await app.waitForMessage('init', (message) => message?.type === 'init');
  });
  after(() => app?.dispose());

  test('exportHtml saves the exact bytes where the save dialog points', async () => {
    const target = path.join(app.root, 'out/saved.html');
    fs.writeFileSync(answers(), `${target}\n`);
    const content = '<!DOCTYPE html>\r\n<html><body>\r\n<p>日本語 ü 😀</p>\n</body></html>\r\n';
    const status = await request(app, { type: 'exportHtml', content, name: 'notes.md' }, 'status');
    assert.deepEqual(status, { type: 'status', code: 'htmlSaved', message: 'HTML を保存しました。' });
    assert.deepEqual(fs.readFileSync(target), Buffer.from(content, 'utf8'));
    assert.deepEqual(dialogs(), [saveDialog()]);
  });

  test('copy puts the text on the clipboard', async () => {
    const text = '日本語のテキスト\r\n二行目 😀';
    await app.post({ type: 'copy', text });
    await waitFor('the copied text', () => {
      try {
        return fs.readFileSync(clipboard(), 'utf8') === text;
      } catch {
        return false;
      }
    });
  });

  test('open shows the file chosen in the open dialog', async () => {
    fs.writeFileSync(answers(), `${path.join(app.root, 'c/docs/picked.md')}\n`);
    const shown = await request(app, { type: 'open' }, 'document');
    assert.deepEqual([shown.path, shown.content], ['C:\\docs\\picked.md', '選んだ文書\n']);
    assert.deepEqual(dialogs(), [saveDialog(), {
      dialog: 'open',
      title: 'Markdown を開く',
      filters: [['Markdown / テキスト', '*.md;*.markdown;*.mdown;*.mkd;*.txt'], ['すべてのファイル', '*.*']],
    }]);
  });
});
