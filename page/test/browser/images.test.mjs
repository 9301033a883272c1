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
});
