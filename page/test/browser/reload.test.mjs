import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { freshSessions } from './harness.mjs';

const DOCUMENT = '[data-ui="document"]';

// Sections long enough that the document spans many chunks; each paragraph names itself.
function sections(edit = (name, text) => text, count = 300) {
  const parts = ['# Long read'];
  for (let section = 0; section < count; section += 1) {
    parts.push(`## Section ${section}`);
    for (let item = 0; item < 6; item += 1) {
      const name = `S${section}P${item}`;
      parts.push(edit(name, `Paragraph ${name}, long enough to read, with a little more text to fill the line.`));
    }
  }
  return parts.join('\n\n');
}

// The chunks on screen, remembered in the test's own page-side list.
const rememberChunks = (session) => session.page.evaluate((selector) => {
  window.testChunks = [...document.querySelectorAll(`${selector} .md-chunk`)];
  window.testParagraphs = [...document.querySelectorAll(`${selector} p`)];
  return window.testChunks.length;
}, DOCUMENT);

// Paragraph elements on screen that were not there when the chunks were remembered.
const newParagraphs = (session) => session.page.evaluate((selector) => {
  const old = new Set(window.testParagraphs);
  return [...document.querySelectorAll(`${selector} p`)].filter((p) => !old.has(p)).map((p) => p.textContent);
}, DOCUMENT);

const keptChunks = (session) => session.page.evaluate((selector) => [...document.querySelectorAll(`${selector} .md-chunk`)]
  .filter((chunk) => window.testChunks.includes(chunk)).length, DOCUMENT);

const scrollToText = (session, text) => session.page.evaluate((wanted) => {
  const scroller = document.querySelector('[data-ui="scroller"]');
  const block = [...document.querySelectorAll('[data-ui="document"] p')].find((p) => p.textContent.startsWith(wanted));
  scroller.scrollTop += block.getBoundingClientRect().top - scroller.getBoundingClientRect().top - 8;
}, text);

const topText = (session) => session.page.evaluate(() => {
  const scroller = document.querySelector('[data-ui="scroller"]');
  const top = scroller.getBoundingClientRect().top;
  return [...document.querySelectorAll('[data-ui="document"] p')]
    .find((p) => p.getBoundingClientRect().bottom > top + 9)?.textContent;
});

const documentHtml = (session) => session.page.evaluate((selector) => [...document.querySelectorAll(`${selector} .md-chunk`)]
  .map((chunk) => chunk.innerHTML).join(''), DOCUMENT);

describe('reloading a changed document', () => {
  let session;
  freshSessions((opened) => { session = opened; });

  // The same text rendered from scratch, to compare with what the reload left on screen.
  async function freshHtml(content) {
    await session.show({ content });
    return documentHtml(session);
  }

  async function reload(before, after, place) {
    const first = await session.show({ content: before });
    if (place) await scrollToText(session, place);
    const chunks = await rememberChunks(session);
    await session.show({ content: after, modified: true, navigationId: first.navigationId });
    return { chunks, kept: await keptChunks(session), html: await documentHtml(session) };
  }

  test('unchanged chunks keep their elements, the changed one shows the new text, the place stays', async () => {
    const cases = [
      ['a paragraph on screen rewritten', (name, text) => (name === 'S60P2' ? 'Rewritten on disk while being read.' : text), 'Paragraph S60P1'],
      ['lines added above the view', (name, text) => (name === 'S10P0' ? `${text}\n\nAdded.\n\nAdded too.` : text), 'Paragraph S60P1'],
    ];
    const rewritten = [['Rewritten on disk while being read.'], ['Added.', 'Added too.']];
    for (const [index, [what, edit, place]] of cases.entries()) {
      const { chunks, kept, html } = await reload(sections(), sections(edit), place);
      assert.ok(chunks > 8, what);
      assert.equal(kept, chunks, what);
      // The changed chunk is rewritten in place: its other paragraphs keep their elements.
      assert.deepEqual(await newParagraphs(session), rewritten[index], what);
      assert.ok((await topText(session)).startsWith(place), `${what}: ${await topText(session)}`);
      assert.equal(html, await freshHtml(sections(edit)), what);
    }
    const text = await session.page.locator(DOCUMENT).textContent();
    assert.match(text, /Added too\./);
  });

  test('blocks finished on screen since are finished again when their chunk is rewritten', async () => {
    const withCode = (edit) => sections((name, text) => {
      const own = edit(name, text);
      return name === 'S1P1' ? `${own}\n\n\`\`\`js\nconst answer = 42;\n\`\`\`\n\n$e^{i\\pi}$` : own;
    });
    const finished = () => session.page.waitForFunction((selector) => {
      const root = document.querySelector(selector);
      return root.querySelector('code.hljs .hljs-keyword')?.textContent === 'const' && root.querySelector('.katex') &&
        !root.querySelector('.math-inline');
    }, DOCUMENT);
    const first = await session.show({ content: withCode((name, text) => text) });
    await finished();
    const rewrite = (name, text) => (name === 'S1P2' ? 'Rewritten beside the code.' : text);
    await session.show({ content: withCode(rewrite), modified: true, navigationId: first.navigationId });
    await session.page.waitForFunction(() => document.querySelector('[data-ui="document"]').textContent.includes('Rewritten beside'));
    await finished();
  });

  test('a change that others depend on renders them again, as from scratch', async () => {
    const cases = [
      // The heading ids below it count on the renamed one.
      ['a heading renamed to one used further down', sections(), sections().replace('## Section 5\n', '## Section 90\n'),
        ['h2#section-90-1', 'Section 90']],
      // Inline notes are numbered in order.
      ['an inline note added above others', sections((name, text) => (name.endsWith('P3') && name.startsWith('S8') ? `${text}^[note ${name}]` : text)),
        sections((name, text) => ((name.endsWith('P3') && name.startsWith('S8')) || name === 'S2P1' ? `${text}^[note ${name}]` : text)),
        ['p sup a[href="#fn1"]', 'Paragraph S2P1']],
    ];
    for (const [what, before, after, [selector, holder]] of cases) {
      const { html } = await reload(before, after);
      const holders = await session.page.locator(`${DOCUMENT} ${selector}`).evaluateAll((found) => found
        .map((element) => element.closest('p, h2').textContent));
      assert.equal(holders.length, 1, what);
      assert.ok(holders[0].startsWith(holder), `${what}: ${holders[0]}`);
      assert.equal(html, await freshHtml(after), what);
    }
  });

  test('the outline keeps its entries and leads to the headings of the new version', async () => {
    const outlineItems = () => session.page.evaluate(() => {
      window.testItems ??= [...document.querySelectorAll('[data-ui="outline-list"] li')];
      return [...document.querySelectorAll('[data-ui="outline-list"] li')].filter((item) => window.testItems.includes(item)).length;
    });
    const edit = (name, text) => (name === 'S60P2' ? 'Rewritten on disk while being read.' : text);
    const first = await session.show({ content: sections() });
    const items = await outlineItems();
    assert.equal(items, 301);
    await session.show({ content: sections(edit), modified: true, navigationId: first.navigationId });
    await session.page.waitForFunction(() => document.querySelector('[data-ui="document"]').textContent.includes('Rewritten on disk'));
    assert.equal(await outlineItems(), items);
    await session.page.evaluate(() => [...document.querySelectorAll('[data-ui="outline-list"] button')]
      .find((button) => button.textContent === 'Section 60').click());
    await session.page.waitForFunction(() => {
      const heading = document.getElementById('section-60');
      const top = document.querySelector('[data-ui="scroller"]').getBoundingClientRect().top;
      return heading.isConnected && Math.abs(heading.getBoundingClientRect().top - top) < 30;
    });
  });

  test('reference definitions anywhere render the whole document again', async () => {
    const before = `${sections()}\n\n[target]: https://example.com/old`;
    const after = before.replace('S60P2,', 'S60P2 [linked][target],').replace('/old', '/new');
    const { chunks, kept, html } = await reload(before, after);
    // At most the first chunk stays, rewritten in place.
    assert.ok(kept <= 1, `${kept} of ${chunks} kept`);
    assert.equal(html, await freshHtml(after));
    assert.equal(await session.page.locator(`${DOCUMENT} a[href="https://example.com/new"]`).count(), 1);
  });
});
