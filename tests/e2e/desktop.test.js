import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, describe, test } from 'node:test';
import { App, BUILT_APP } from './harness.js';

const INSTALL = path.resolve(import.meta.dirname, '../../scripts/install.sh');

function has(command) {
  try {
    execFileSync('sh', ['-c', `command -v ${command}`], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

// Every file below `folder`, relative to it.
function filesBelow(folder) {
  return fs.readdirSync(folder, { recursive: true })
    .filter((name) => !fs.statSync(path.join(folder, name)).isDirectory()).sort();
}

const isDocument = (name) => (message) => message?.type === 'document' && message.name === name;

describe('installed for a user', () => {
  // A data folder with a dollar sign: the desktop entry must quote its Exec.
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrune-home-'));
  const env = {
    ...process.env,
    HOME: home,
    XDG_DATA_HOME: path.join(home, 'the$data'),
    XDG_CONFIG_HOME: path.join(home, '.config'),
  };
  const data = env.XDG_DATA_HOME;
  const entry = path.join(data, 'applications/kestrune.desktop');
  const install = (...args) => execFileSync('bash', [INSTALL, ...args], { env, encoding: 'utf8' });
  const queryDefault = () => execFileSync('xdg-mime', ['query', 'default', 'text/markdown'],
    { env, encoding: 'utf8' }).trim();
  let app = null;
  after(async () => {
    await app?.dispose();
    fs.rmSync(home, { recursive: true, force: true });
  });

  test('puts the app, its entry and icon in the data folder, and takes no default unasked', () => {
    install('--app', BUILT_APP);
    assert.ok(fs.statSync(path.join(data, 'Kestrune/app/kestrune')).mode & 0o111);
    assert.ok(!fs.existsSync(path.join(data, 'Kestrune/app/portable.txt')));
    assert.match(fs.readFileSync(path.join(data, 'icons/hicolor/scalable/apps/kestrune.svg'), 'utf8'), /<svg/);
    const text = fs.readFileSync(entry, 'utf8');
    assert.match(text, /^MimeType=text\/markdown;text\/x-markdown;text\/plain;$/m);
    assert.match(text, /^Icon=kestrune$/m);
    const exec = text.match(/^Exec=(.*)$/m)[1];
    assert.equal(exec, `"${path.join(home, 'the\\\\$data/Kestrune/app/kestrune')}" %f`);
    if (has('desktop-file-validate')) execFileSync('desktop-file-validate', [entry]);
    const list = path.join(env.XDG_CONFIG_HOME, 'mimeapps.list');
    assert.ok(!fs.existsSync(list) || !fs.readFileSync(list, 'utf8').includes('kestrune'));
  });

  test('becomes the default for Markdown with --default', { skip: !has('xdg-mime') }, () => {
    install('--app', BUILT_APP, '--default');
    assert.equal(queryDefault(), 'kestrune.desktop');
  });

  test('opens a document from where it was installed', async () => {
    const notes = path.join(home, 'notes.md');
    fs.writeFileSync(notes, '# Notes\n');
    app = new App({ installed: { appDir: path.join(data, 'Kestrune/app'), home, dataHome: data } });
    app.start({ args: [notes] });
    await app.attach();
    await app.waitForMessage('notes.md', isDocument('notes.md'));
    assert.ok(fs.existsSync(path.join(app.dataDir, 'WebView2')));
    const { code } = await app.close();
    assert.equal(code, 0);
  });

  test('uninstalls, keeping the settings and other associations', () => {
    const list = path.join(env.XDG_CONFIG_HOME, 'mimeapps.list');
    fs.appendFileSync(list, 'text/x-python=editor.desktop;\n');
    install('--uninstall');
    for (const gone of ['Kestrune', 'applications/kestrune.desktop', 'icons/hicolor/scalable/apps/kestrune.svg'])
      assert.ok(!fs.existsSync(path.join(data, gone)), gone);
    assert.ok(fs.existsSync(path.join(data, 'Quorvane')));
    const left = fs.readFileSync(list, 'utf8');
    assert.doesNotMatch(left, /kestrune/);
    assert.match(left, /^text\/x-python=editor\.desktop;$/m);
  });
});

describe('a portable app', () => {
  let app = null;
  after(async () => app?.dispose());

  // The browser keeps crash reports, an NSS database and caches per user; all of it must
  // stay in the app's data folder.
  test('writes nothing into HOME, only into its data folder', async () => {
    app = new App();
    const notes = path.join(app.root, 'notes.md');
    fs.writeFileSync(notes, '# Notes\n');
    app.start({ args: [notes] });
    await app.attach();
    await app.waitForMessage('notes.md', isDocument('notes.md'));
    const { code } = await app.close();
    assert.equal(code, 0);
    assert.deepEqual(filesBelow(app.home), []);
    assert.ok(filesBelow(app.dataDir).some((name) => name.startsWith('WebView2/instance-1/')));
  });
});
