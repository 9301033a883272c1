// A big document read again and again through the real binary, and the page's heap after
// each pass: shared by the memory test and the reload benchmark.
import fs from 'node:fs';
import path from 'node:path';
import { App, waitFor } from './harness.js';

const MiB = 1024 * 1024;
const DOCUMENT = '[data-ui="document"]';

// Markdown of about `bytes` UTF-8 bytes, half of it Japanese (two bytes a character in the
// page's strings), with headings, lists and code, the same every time.
export function bigDocument(bytes) {
  const parts = [];
  let size = 0;
  for (let section = 1; size < bytes; section++) {
    const part = `## 節 ${section}: Section ${section}\n\n`
      + `吾輩は猫である。名前はまだ無い。第 ${section} 節の本文は、読み込みのたびに同じ文章が並ぶ。\n`
      + `The reader scrolls through section ${section}; a reload keeps the place.\n\n`
      + `- 項目 ${section}.1\n- item ${section}.2 with \`code\`\n\n`
      + (section % 10 === 0 ? `\`\`\`js\nconst section = ${section};\n\`\`\`\n\n` : '');
    parts.push(part);
    size += Buffer.byteLength(part);
  }
  return parts.join('');
}

// The app showing `name` (of `content`) from its C: drive, rendered, with a DevTools
// session on its page.
export async function openBig(content, name = 'big.md') {
  const app = new App();
  try {
    const docs = path.join(app.root, 'c', 'docs');
    fs.mkdirSync(docs, { recursive: true });
    fs.writeFileSync(path.join(docs, name), content);
    app.start({ args: [`C:\\docs\\${name}`], volumes: { drives: { C: path.join(app.root, 'c') } } });
    await app.attach();
    await waitFor('the document to be rendered', () => app.page.evaluate((selector) => {
      const container = document.querySelector(selector);
      return Boolean(container?.firstElementChild) && container.getAttribute('aria-busy') === 'false';
    }, DOCUMENT), 120_000);
    return { app, cdp: await app.page.context().newCDPSession(app.page) };
  } catch (error) {
    await app.dispose().catch(() => {});
    throw error;
  }
}

// The reader somewhere in the middle, then a reload, as a person reading while the file
// is saved does; resolves once the page has rendered it (the text may be the same, so
// nothing on screen need change: the document goes busy and back).
export async function reloadOnce(app) {
  await app.page.evaluate((selector) => {
    const scroller = document.querySelector('[data-ui="scroller"]');
    scroller.scrollTop = scroller.scrollHeight / 2;
    const container = document.querySelector(selector);
    window.testReloaded = false;
    new MutationObserver((records, observer) => {
      if (!records.some((record) => record.oldValue === 'true')) return;
      window.testReloaded = true;
      observer.disconnect();
    }).observe(container, { attributes: true, attributeFilter: ['aria-busy'], attributeOldValue: true });
  }, DOCUMENT);
  await app.post({ type: 'reload' });
  await waitFor('the reload to be rendered', () => app.page.evaluate(() => window.testReloaded), 120_000);
}

// MiB of the page's JavaScript heap in use once garbage is collected.
export async function heapMiB(cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  return usedSize / MiB;
}
