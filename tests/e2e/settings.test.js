import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, describe, test } from 'node:test';
import { App, waitFor } from './harness.js';

// The exact layout of settings.json: members sorted by key, two-space indent, text
// other than ASCII written as it is, no newline at the end.
function layout(value) {
  const sorted = (item) => {
    if (Array.isArray(item)) return item.map(sorted);
    if (item === null || typeof item !== 'object') return item;
    return Object.fromEntries(Object.keys(item).sort().map((key) => [key, sorted(item[key])]));
  };
  return JSON.stringify(sorted(value), null, 2);
}

function readSettingsFile(app) {
  try {
    return fs.readFileSync(app.settingsPath, 'utf8');
  } catch {
    return null;
  }
}

describe('settings from the page', () => {
  const app = new App();
  after(() => app.dispose());

  test('land in settings.json shortly after, and come back with init on the next start', async () => {
    app.start();
    await app.attach();
    await app.waitForMessage('init', (message) => message?.type === 'init');

    const settings = { theme: 'sepia', darkMode: true, zoom: 125, 名前: '日本語', nested: { list: [1, 'two'] } };
    // Two in a row: the file ends up with the second, whole.
    await app.post({ type: 'settings', settings: { theme: 'first' } });
    await app.post({ type: 'settings', settings });
    const text = await waitFor('settings.json with the page\'s settings', () => {
      const current = readSettingsFile(app);
      return current !== null && JSON.parse(current).settings?.theme === 'sepia' ? current : null;
    }, 5_000);

    const saved = JSON.parse(text);
    assert.deepEqual(Object.keys(saved), ['recent', 'settings', 'version']);
    assert.deepEqual(saved.settings, settings);
    assert.equal(saved.version, 1);
    assert.ok(Array.isArray(saved.recent));
    assert.equal(text, layout(saved));

    const closed = await app.close();
    assert.equal(closed.code, 0);
    app.start();
    await app.attach();
    const init = await app.waitForMessage('init', (message) => message?.type === 'init');
    assert.deepEqual(init.settings, settings);
  });
});
