import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { freshSessions, waitUntil } from './harness.mjs';

const filler = (count, tag) => Array.from({ length: count }, (_, index) => `${tag} filler ${index}.`).join('\n\n');

describe('finding and the outline', () => {
  let session;
  freshSessions((opened) => { session = opened; });

  const findState = () => session.page.evaluate(() => ({
    count: document.querySelector('.find-count').textContent,
    matches: CSS.highlights.get('find-match')?.size ?? 0,
    current: [...(CSS.highlights.get('find-current') ?? [])].map((range) => range.toString()),
  }));

  async function search(query) {
    await session.page.fill('.find-input', query);
    await session.page.keyboard.press('Enter');
    return findState();
  }

  test('find highlights every match, counts them and steps through them', async () => {
    await session.show({
      content: [
        '# 検索のテスト',
        'A needle here, a Needle there and a ne**ed**le split by emphasis.',
        filler(120, 'Hay'),
        'The last NEEDLE, far below. 日本語の検索語もあります。',
        '```',
        'needle in code',
        '```',
      ].join('\n\n'),
    });
    await session.page.keyboard.press('Control+f');
    assert.equal(await session.page.evaluate(() => document.activeElement.className), 'find-input');

    const cases = [
      ['needle', 5, 'needle'],
      ['NEEDLE', 5, 'needle'],
      ['検索語', 1, '検索語'],
      ['needle here, a needle', 1, 'needle here, a Needle'],
      ['not in the text', 0, null],
    ];
    for (const [query, total, first] of cases) {
      const state = await search(query);
      assert.equal(state.matches, total, query);
      assert.equal(state.count, total === 0 ? '見つかりません' : `1 / ${total}`, query);
      assert.deepEqual(state.current.map((text) => text.toLowerCase()), first ? [first.toLowerCase()] : [], query);
    }

    await search('needle');
    await session.page.keyboard.press('Enter');
    await session.page.keyboard.press('Enter');
    await session.page.keyboard.press('Enter');
    assert.equal((await findState()).count, '4 / 5');
    // The current match is brought into view.
    const shown = await session.page.evaluate(() => {
      const box = [...CSS.highlights.get('find-current')][0].getBoundingClientRect();
      const view = document.querySelector('[data-ui="scroller"]').getBoundingClientRect();
      return box.top >= view.top && box.bottom <= view.bottom;
    });
    assert.ok(shown, 'the fourth match is on screen');
    await session.page.keyboard.press('Shift+Enter');
    assert.equal((await findState()).count, '3 / 5');
    await session.page.click('.find-next');
    await session.page.click('.find-next');
    await session.page.click('.find-next');
    assert.equal((await findState()).count, '1 / 5', 'stepping wraps around');

    await session.page.keyboard.press('Escape');
    assert.equal(await session.page.locator('[data-ui="find"]').isHidden(), true);
    assert.deepEqual(await findState(), { count: '', matches: 0, current: [] });
  });

  test('an open find follows a new document', async () => {
    await session.show({ content: 'one match: apple' });
    await session.page.keyboard.press('Control+f');
    assert.equal((await search('apple')).matches, 1);
    await session.show({ content: 'apple, apple, apple' });
    await waitUntil('three matches', async () => (await findState()).matches === 3);
  });

  test('the outline lists the headings, follows the scroll and moves to a heading', async () => {
    await session.show({
      content: ['# 一', filler(40, 'A'), '## 二', filler(40, 'B'), '### 三', filler(40, 'C'), '## 四', filler(80, 'D')].join('\n\n'),
    });
    await session.page.click('[data-command="outline"]');
    await waitUntil('outlineOpen to be saved', async () => (await session.posted())
      .some((message) => message.type === 'settings' && message.settings.outlineOpen === true));
    const outline = session.page.locator('[data-ui="outline-list"] li');
    assert.deepEqual(await outline.allTextContents(), ['一', '二', '三', '四']);
    assert.deepEqual(await outline.evaluateAll((items) => items.map((item) => item.className)),
      [1, 2, 3, 2].map((level) => `outline-item outline-level-${level}`));

    const current = () => session.page.locator('[data-ui="outline-list"] [aria-current="location"]').textContent();
    assert.equal(await current(), '一');
    await session.page.click('[data-ui="outline-list"] >> text=三');
    await waitUntil('the heading to reach the top', () => session.page.evaluate(() => {
      const heading = [...document.querySelectorAll('[data-ui="document"] h3')][0];
      const top = document.querySelector('[data-ui="scroller"]').getBoundingClientRect().top;
      return Math.abs(heading.getBoundingClientRect().top - top) < 30;
    }));
    await waitUntil('the outline to mark 三', async () => (await current()) === '三');
    // Once the glide is over: a scroll set during it is undone by the glide itself.
    await session.page.locator('[data-ui="scroller"]').evaluate(async (scroller) => {
      for (let last = NaN; scroller.scrollTop !== last;) {
        last = scroller.scrollTop;
        await new Promise((resolve) => setTimeout(resolve, 200));
      }
      scroller.scrollTop = 0;
    });
    await waitUntil('the outline to mark 一 again', async () => (await current()) === '一');
  });
});
