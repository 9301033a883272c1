// A site allowed from a blocked image's placeholder: the host lets that site's images go to
// the network, remembers the site in settings.json, and still refuses every other site.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { App, waitFor } from './harness.js';

// .example names never resolve: an image let through fails in the network, one refused
// gets the host's 403.
const PHOTO = 'https://images.example/photo.png';
const OTHER = 'https://other.example/x.png';

// How the browser ended a request for `url`: the host's status, or the network's error.
function outcomeOf(page, url) {
  return new Promise((resolve) => {
    page.on('response', (response) => {
      if (response.url() === url) resolve(`status ${response.status()}`);
    });
    page.on('requestfailed', (request) => {
      if (request.url() === url) resolve(`failed ${request.failure()?.errorText}`);
    });
  });
}

describe('remote images of one site', () => {
  let app;
  before(async () => {
    app = new App();
    const docs = path.join(app.root, 'c', 'docs');
    fs.mkdirSync(docs, { recursive: true });
    fs.writeFileSync(path.join(docs, 'photos.md'), `# 写真\n\n![photo](${PHOTO})\n\n![other](${OTHER})\n`);
    app.start({ args: ['C:\\docs\\photos.md'], volumes: { drives: { C: path.join(app.root, 'c') } } });
    await app.attach();
  });
  after(() => app?.dispose());

  test('one click lets that site through, and only that site', async () => {
    const { page } = app;
    const allow = page.locator('.remote-image-blocked', { hasText: 'photo' }).locator('button');
    await allow.waitFor({ timeout: 30_000 });
    assert.equal(await allow.textContent(), 'images.example の画像を許可');

    const photo = outcomeOf(page, PHOTO);
    await allow.click();
    assert.match(await photo, /^failed net::ERR_/, 'the image went on to the network');
    assert.equal(await page.locator('article.document img').getAttribute('src'), PHOTO);
    const saved = await waitFor('the site in settings.json', () => fs.existsSync(app.settingsPath)
      && JSON.parse(fs.readFileSync(app.settingsPath, 'utf8')).settings.remoteImageSites);
    assert.deepEqual(saved, ['images.example']);

    // Another site stays refused by the host itself, whatever the page asks for.
    const other = outcomeOf(page, OTHER);
    await page.evaluate((url) => { new Image().src = url; }, OTHER);
    assert.equal(await other, 'status 403');
    assert.equal(await page.locator('.remote-image-blocked').count(), 1);
  });
});
