import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { freshSessions, waitUntil } from './harness.mjs';

// Sections of paragraphs; each paragraph says which it is, so the top of the view can be
// named by its text whatever line it has moved to.
function sections({ intro = [], edit = {} } = {}) {
  const lines = ['# Long read', '', ...intro];
  for (let section = 0; section < 12; section += 1) {
    lines.push(`## Section ${section}`, '');
    for (let item = 0; item < 12; item += 1) {
      const name = `S${section}P${item}`;
      lines.push(edit[name] ?? `Paragraph ${name}, long enough to read.`, '');
    }
  }
  return lines.join('\n');
}

const topText = (session) => session.page.evaluate(() => {
  const scroller = document.querySelector('[data-ui="scroller"]');
  const top = scroller.getBoundingClientRect().top;
  const blocks = [...document.querySelectorAll('[data-ui="document"] [data-line]')]
    .filter((block) => !block.querySelector('[data-line]'));
  return blocks.find((block) => block.getBoundingClientRect().bottom > top + 9)?.textContent.trim();
});

const lineOfText = (session, text) => session.page.evaluate((wanted) => [...document
  .querySelectorAll('[data-ui="document"] p')].find((p) => p.textContent.startsWith(wanted)).dataset.line, text);

describe('the reader\'s place', () => {
  let session;
  freshSessions((opened) => { session = opened; });

  test('a reload keeps the place by content, not by line or pixel', async () => {
    const inserted = ['Added.', '', 'Added too.', '', 'And more.', ''];
    const cases = [
      ['lines added above', { intro: inserted }, 'Paragraph S6P4'],
      ['nothing changed', {}, 'Paragraph S6P4'],
      // The block itself was rewritten: the same distance below its heading.
      ['the block rewritten and moved', { intro: inserted, edit: { S6P4: 'Rewritten.' } }, 'Rewritten.'],
    ];
    for (const [what, change, expected] of cases) {
      const first = await session.show({ content: sections() });
      await session.scrollToLine(Number(await lineOfText(session, 'Paragraph S6P4')));
      assert.equal(await topText(session), 'Paragraph S6P4, long enough to read.', what);
      await session.show({ content: sections(change), modified: true, navigationId: first.navigationId });
      assert.ok((await topText(session)).startsWith(expected), `${what}: ${await topText(session)}`);
    }
  });

  test('back and forward return to where the reader was on that visit', async () => {
    const a = await session.show({ path: 'C:\\a.md', name: 'a.md', content: sections() });
    await session.scrollToLine(Number(await lineOfText(session, 'Paragraph S3P7')));
    const b = await session.show({ path: 'C:\\b.md', name: 'b.md', content: sections() });
    assert.equal(await session.scrollTop(), 0, 'a new visit starts at the top');
    await session.scrollToLine(Number(await lineOfText(session, 'Paragraph S9P1')));

    await session.show({ ...a, historyNavigation: true });
    assert.equal(await topText(session), 'Paragraph S3P7, long enough to read.');
    await session.show({ ...b, historyNavigation: true });
    assert.equal(await topText(session), 'Paragraph S9P1, long enough to read.');
    // Opening the same file again is a new visit.
    await session.show({ path: 'C:\\a.md', name: 'a.md', content: sections() });
    assert.equal(await session.scrollTop(), 0);
  });

  test('zoom and text size change the layout but not the place', async () => {
    await session.show({ content: sections() });
    await session.scrollToLine(Number(await lineOfText(session, 'Paragraph S8P2')));
    for (const keys of ['Control+=', 'Control+=', 'Control+-', 'Control+0']) {
      await session.page.keyboard.press(keys);
      assert.equal(await topText(session), 'Paragraph S8P2, long enough to read.', keys);
    }
    await session.page.click('[data-command="settings"]');
    await session.page.locator('[data-setting="fontSize"]').fill('22');
    assert.equal(await topText(session), 'Paragraph S8P2, long enough to read.');
    await waitUntil('the larger text to be saved', async () => (await session.posted())
      .some((message) => message.type === 'settings' && message.settings.fontSize === 22));
  });
});
