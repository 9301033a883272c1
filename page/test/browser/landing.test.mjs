import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { freshSessions, waitUntil } from './harness.mjs';

// About 1 MB of Japanese prose in 240 sections: far more than the first screen, in chunks
// whose estimated heights (lines and characters / 90) fall well short of wide characters.
const SENTENCES = [
  '吾輩は猫である。名前はまだ無い。',
  'どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。',
  '春はあけぼの。やうやう白くなりゆく山ぎは、すこしあかりて、紫だちたる雲のほそくたなびきたる。',
  '国境の長いトンネルを抜けると雪国であった。夜の底が白くなった。信号所に汽車が止まった。',
];
function bigDocument() {
  const sections = [];
  for (let index = 0; index < 240; index += 1) {
    const paragraphs = [];
    for (let p = 0; p < 5; p += 1) {
      const count = 4 + ((index * 7 + p * 3) % 9);
      paragraphs.push(Array.from({ length: count }, (_, s) => SENTENCES[(index + p + s) % SENTENCES.length]).join(''));
    }
    sections.push(`## 節 ${index}`, ...paragraphs, `- 項目 ${index}\n- 次の項目\n\n| 列 | 値 |\n|---|---|\n| ${index} | 表 |`);
  }
  return sections.join('\n\n');
}
const CONTENT = bigDocument();
const TARGET = 200;

describe('landing on a heading', () => {
  let session;
  freshSessions((opened) => { session = opened; });

  // The target heading's top against the scroller's.
  const offset = () => session.page.evaluate((id) => {
    const heading = document.getElementById(id);
    return heading.getBoundingClientRect().top - document.querySelector('[data-ui="scroller"]').getBoundingClientRect().top;
  }, `節-${TARGET}`);

  async function expectLanded(how) {
    await waitUntil(`${how}: the heading to reach the top`, async () => Math.abs(await offset()) <= 1);
    // Past the settling of the chunks around it, it is still there.
    await session.page.waitForTimeout(1500);
    const settled = await offset();
    assert.ok(Math.abs(settled) <= 1, `${how}: the heading is ${settled} px from the top`);
  }

  test('an outline click, a fragment link and a fragment sent by the host all land at the top', async () => {
    assert.ok(new TextEncoder().encode(CONTENT).length > 1_000_000);
    const ways = {
      'an outline click': async () => {
        await session.show({ content: CONTENT });
        const chunks = await session.page.evaluate(() => [...document.querySelectorAll('.md-chunk')]
          .map((chunk) => chunk.firstElementChild.checkVisibility({ contentVisibilityAuto: true })));
        assert.ok(chunks.filter((shown) => !shown).length >= 20, `${chunks} chunks: most are unrendered before the jump`);
        await session.page.click('[data-command="outline"]');
        await session.page.locator('[data-ui="outline-list"] button', { hasText: new RegExp(`^節 ${TARGET}$`) }).click();
      },
      'a fragment link': async () => {
        await session.show({ content: `[先へ](#節-${TARGET})\n\n${CONTENT}` });
        await session.page.locator('[data-ui="document"] a', { hasText: '先へ' }).click();
      },
      'a fragment from the host': async () => {
        await session.show({ content: CONTENT, fragment: `節-${TARGET}` });
      },
    };
    for (const [how, go] of Object.entries(ways)) {
      await go();
      await expectLanded(how);
    }
  });

  test('a reader who scrolls while the heading settles is left where they went', async () => {
    await session.show({ content: CONTENT });
    await session.page.click('[data-command="outline"]');
    await session.page.locator('[data-ui="outline-list"] button', { hasText: new RegExp(`^節 ${TARGET}$`) }).click();
    await waitUntil('the heading to reach the top', async () => Math.abs(await offset()) <= 1);
    await session.page.mouse.move(500, 400);
    await session.page.mouse.wheel(0, -600);
    await waitUntil('the wheel to scroll', async () => (await offset()) > 300);
    await session.page.waitForTimeout(1500);
    assert.ok((await offset()) > 300, 'the view stays where the reader scrolled');
  });
});
