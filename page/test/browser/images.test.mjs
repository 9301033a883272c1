import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { DOCUMENT_ORIGIN, PNG, freshSessions, waitUntil } from './harness.mjs';

const SNAPSHOT = `${DOCUMENT_ORIGIN}/__snapshot__:/7/`;
const PICTURES = '![a](img/a.png) ![b](img/b.png) ![a again](img/a.png)';

describe('images', () => {
  let session;
  freshSessions((opened) => { session = opened; }, {
    files: { 'img/a.png': PNG, '__snapshot__:/7/img/a.png': PNG, '__snapshot__:/7/img/b.png': PNG },
  });

  const images = () => session.page.locator('[data-ui="document"] img').evaluateAll((list) => list
    .map((image) => ({ src: image.getAttribute('src'), width: image.naturalWidth })));
  const bannerTexts = () => session.page.locator('[data-ui="banner"] .banner-text').allTextContents();
  const prepareRequests = async () => (await session.posted()).filter((message) => message.type === 'prepareResources');

  test('a snapshot document asks once, then shows its images after the matching reply', async () => {
    await session.show({ content: PICTURES, snapshotId: '7', imageBaseUrl: SNAPSHOT, manualReload: true });
    assert.deepEqual(await prepareRequests(), [{
      type: 'prepareResources', snapshotId: '7', resources: [`${SNAPSHOT}img/a.png`, `${SNAPSHOT}img/b.png`],
    }]);
    assert.ok((await images()).every((image) => image.src === null), 'no image is requested before the reply');

    await session.send({ type: 'resourcesPrepared', snapshotId: '6', unavailable: 0 });
    assert.ok((await images()).every((image) => image.src === null), 'a reply for another snapshot is ignored');

    await session.send({ type: 'resourcesPrepared', snapshotId: '7', unavailable: 1 });
    await waitUntil('the images to load', async () => (await images()).every((image) => image.width === 2));
    assert.deepEqual(await bannerTexts(), ['1 件の画像を表示できません。']);

    // Shown again for a setting: the prepared images come back without a second request.
    await session.page.click('[data-command="settings"]');
    await session.page.click('[data-setting="allowRemoteImages"]');
    await session.rendered();
    await waitUntil('the images to load again', async () => (await images()).every((image) => image.width === 2));
    assert.equal((await prepareRequests()).length, 1);
  });

  test('a snapshot already prepared is shown at once, with its notes', async () => {
    const cases = [
      [{ resourceUnavailable: 0, resourcesIncomplete: true },
        ['画像の準備が間に合わなかったため、一部の画像は表示されません。再読み込みすると表示できます。']],
      [{ resourceUnavailable: 2, resourcesIncomplete: false }, ['2 件の画像を表示できません。']],
      [{ resourceUnavailable: 0, resourcesIncomplete: false, resourceWarning: 'この WSL 環境では…' }, ['この WSL 環境では…']],
    ];
    for (const [members, notes] of cases) {
      await session.show({
        content: PICTURES, snapshotId: '7', imageBaseUrl: SNAPSHOT, historyNavigation: true, resourcesPrepared: true, ...members,
      });
      await waitUntil('the images to load', async () => (await images()).every((image) => image.width === 2));
      assert.deepEqual(await bannerTexts(), notes);
    }
    assert.deepEqual(await prepareRequests(), []);
    await session.show({ content: 'No pictures.' });
    assert.deepEqual(await bannerTexts(), []);
  });

  test('a local document loads its images from the document origin without asking', async () => {
    await session.show({ content: '![local](img/a.png)' });
    await waitUntil('the image to load', async () => (await images())[0]?.width === 2);
    assert.equal((await images())[0].src, `${DOCUMENT_ORIGIN}/img/a.png`);
    assert.deepEqual(await prepareRequests(), []);
  });

  test('remote images follow the allowRemoteImages setting', async () => {
    const remote = 'https://images.example/photo.png';
    await session.show({ content: `![remote](${remote})` });
    assert.equal(await session.page.locator('[data-ui="document"] .remote-image-blocked').count(), 1);
    assert.deepEqual(session.outside, []);

    await session.init({ allowRemoteImages: true });
    await session.rendered();
    await waitUntil('the remote image to be requested', () => session.outside.includes(remote));
    assert.equal(await session.page.locator('[data-ui="document"] .remote-image-blocked').count(), 0);
  });

  test('one click on a placeholder allows its site, remembered in the settings, with no reopening', async () => {
    const photo = 'https://images.example/photo.png';
    const chart = 'https://images.example/chart.png';
    const other = 'https://other.example/x.png';
    const placeholders = () => session.page.locator('[data-ui="document"] .remote-image-blocked').evaluateAll((list) => list
      .map((holder) => [holder.title, holder.querySelector('button')?.textContent ?? null]));
    await session.show({
      content: [`![photo](${photo})`, `[![chart](${chart})](https://link.example/)`, `![other](${other})`,
        '![plain](http://images.example/p.png)', '<button>images.example の画像を許可</button>'].join('\n\n'),
    });
    assert.deepEqual(await placeholders(), [
      [photo, 'images.example の画像を許可'],
      [chart, 'images.example の画像を許可'],
      [other, 'other.example の画像を許可'],
      ['http://images.example/p.png', null],
    ]);
    const posted = (await session.posted()).length;
    await session.page.click('[data-ui="document"] p > button');
    assert.deepEqual((await session.postedSince(posted)).filter((message) => message.type === 'settings'), [],
      'a button of the document allows nothing');

    await session.page.locator('[data-ui="document"] a .remote-image-allow').click();
    const saved = await session.waitForPosted('the allowed site', (message) => message.type === 'settings', posted);
    assert.deepEqual(saved.settings.remoteImageSites, ['images.example']);
    await waitUntil('the site\'s images to be requested', () => session.outside.includes(photo) && session.outside.includes(chart));
    assert.deepEqual(await placeholders(), [[other, 'other.example の画像を許可'], ['http://images.example/p.png', null]]);
    assert.deepEqual(session.outside.filter((url) => !url.startsWith('https://images.example/')), [],
      'neither the link nor another site is reached');
    assert.ok((await session.postedSince(posted)).every((message) => message.type === 'settings'), 'the link is not followed');
    assert.equal((await session.page.evaluate(() => document.querySelectorAll('[data-ui="document"] img').length)), 2);

    // The next start knows the site, keeps only host names from the stored list and adds
    // the next one to it; English names it in English.
    await session.init({ language: 'en', remoteImageSites: ['images.example', 'Images.Example', 'x/y', 3, 'images.example'] });
    await session.show({ content: `![a](${photo}) ![b](${other})` });
    assert.deepEqual(await placeholders(), [[other, 'Allow images from other.example']]);
    const before = (await session.posted()).length;
    await session.page.click('[data-ui="document"] .remote-image-allow');
    const next = await session.waitForPosted('the second site', (message) => message.type === 'settings', before);
    assert.deepEqual(next.settings.remoteImageSites, ['images.example', 'other.example']);
  });
});
