import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { Session, launchBrowser, waitUntil } from './harness.mjs';

const settingsPosted = async (session) => (await session.posted()).filter((message) => message.type === 'settings');

const look = (session) => session.page.evaluate(() => ({
  theme: document.documentElement.dataset.theme,
  lang: document.documentElement.lang,
  openLabel: document.querySelector('[data-command="open"]').getAttribute('aria-label'),
  zoom: document.querySelector('[data-command="zoomReset"]').textContent,
  outline: !document.querySelector('[data-ui="outline"]').hidden,
  size: document.querySelector('[data-ui="document"]').style.fontSize,
  scale: document.querySelector('[data-ui="document"]').style.zoom,
}));

describe('settings', () => {
  let browser;
  const sessions = [];
  before(async () => { browser = await launchBrowser(); });
  after(async () => {
    for (const session of sessions) await session.close();
    await browser?.close();
  });
  const open = async (options) => {
    const session = await Session.open(browser, options);
    sessions.push(session);
    return session;
  };

  test('the stored settings are applied as they arrive, and not sent back unchanged', async () => {
    const session = await open();
    await session.init({
      theme: 'dark', darkMode: true, language: 'en', zoom: 125, fontSize: 18, outlineOpen: true, wrap: false, other: { kept: 1 },
    });
    assert.deepEqual(await look(session), {
      theme: 'dark', lang: 'en', openLabel: 'Open', zoom: '125%', outline: true, size: '18px', scale: '1.25',
    });
    assert.deepEqual(await settingsPosted(session), []);
  });

  test('values out of range fall back to the defaults', async () => {
    const session = await open();
    await session.init({ theme: 'sepia', language: 'fr', zoom: 33, fontSize: '99', outlineOpen: 'yes' });
    assert.deepEqual(await look(session), {
      theme: 'light', lang: 'ja', openLabel: '開く', zoom: '100%', outline: false, size: '16px', scale: '1',
    });
  });

  test('every change sends the whole object back, members of others included', async () => {
    const session = await open();
    await session.init({ theme: 'light', other: { kept: 1 } });
    await session.page.click('[data-menu="theme"]');
    await session.page.click('[data-ui="theme-menu"] >> text=ダーク');
    await session.page.click('[data-command="settings"]');
    await session.page.selectOption('[data-setting="language"]', 'en');
    await session.page.click('[data-setting="autoReload"]');
    await session.page.keyboard.press('Escape');
    await session.page.keyboard.press('Control+=');

    const sent = (await settingsPosted(session)).map((message) => message.settings);
    assert.equal(sent.length, 4);
    assert.deepEqual(sent.at(-1), {
      other: { kept: 1 },
      theme: 'dark',
      darkMode: true,
      language: 'en',
      autoReload: false,
      allowRemoteImages: false,
      remoteImageSites: [],
      zoom: 110,
      fontSize: 16,
      outlineOpen: false,
      wrap: true,
    });
    assert.deepEqual(sent.map((settings) => [settings.theme, settings.darkMode]),
      [['dark', true], ['dark', true], ['dark', true], ['dark', true]]);
    assert.equal((await look(session)).openLabel, 'Open');
    assert.equal(await session.page.locator('[data-ui="settings"]').isVisible(), false);

    // What the host stores comes back with the next start as it was sent.
    const next = await open();
    await next.init(sent.at(-1));
    assert.deepEqual(await look(next), {
      theme: 'dark', lang: 'en', openLabel: 'Open', zoom: '110%', outline: false, size: '16px', scale: '1.1',
    });
    assert.deepEqual(await settingsPosted(next), []);
  });

  test('the system theme decides the title bar while the theme follows it', async () => {
    const session = await open({ colorScheme: 'dark' });
    await session.init({ theme: 'system', darkMode: false });
    assert.equal((await look(session)).theme, 'dark');
    await waitUntil('darkMode true', async () => (await settingsPosted(session)).at(-1)?.settings.darkMode === true);
    await session.page.emulateMedia({ colorScheme: 'light' });
    await waitUntil('darkMode false', async () => (await settingsPosted(session)).at(-1)?.settings.darkMode === false);
    assert.equal((await look(session)).theme, 'light');
  });

  test('a stored object near the host\'s size limit never pushes a change over it', async () => {
    const session = await open();
    await session.init({ other: 'x'.repeat(32_700) });
    await session.page.keyboard.press('Control+=');
    const [sent] = await settingsPosted(session);
    assert.ok(Buffer.byteLength(JSON.stringify(sent.settings)) <= 32_767);
    assert.equal(sent.settings.zoom, 110);
  });
});
