// How long an automatic reload takes to show an edit where the reader is, through the
// built app and Chromium: a burst of saves of a big document, then the time from the
// last write until the edited text is on screen, and whether the place was kept.
//   node bench/reload_latency.mjs [passes] [MiB]      (build first; npm ci in tests/e2e)
// The host waits for 300 ms of quiet after the last change notice: that part is fixed.
import fs from 'node:fs';
import path from 'node:path';
import { bigDocument, openBig } from '../tests/e2e/reloads.js';

const PASSES = Number(process.argv[2] ?? 20);
const SIZE_MIB = Number(process.argv[3] ?? 1);
const BURST = 3;
const BURST_SPACING_MS = 20;

const base = bigDocument(SIZE_MIB * 1024 * 1024);
const sections = base.split('\n## ').length;
const section = Math.floor(sections / 2);
const sentence = `through section ${section};`;
const edited = (pass) => base.replace(sentence, `through section ${section} (edit ${pass});`);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { app } = await openBig(base);
const file = path.join(app.root, 'c', 'docs', 'big.md');
try {
  // The reader at the edited section, its heading at the top of the view.
  await app.page.evaluate((number) => {
    const heading = [...document.querySelectorAll('[data-ui="document"] h2')].find((h) => h.textContent.startsWith(`節 ${number}:`));
    const scroller = document.querySelector('[data-ui="scroller"]');
    scroller.scrollTop += heading.getBoundingClientRect().top - scroller.getBoundingClientRect().top - 8;
  }, section);
  const latencies = [];
  const arrivals = [];
  let kept = 0;
  for (let pass = 1; pass <= PASSES; pass++) {
    const marker = `(edit ${pass})`;
    // Looks every frame at the chunks in view for the edit; notes the time it is there.
    const seen = app.page.evaluate((wanted) => new Promise((resolve) => {
      const scroller = document.querySelector('[data-ui="scroller"]');
      let arrived = null;
      const onMessage = (event) => {
        if (event.data?.type === 'document') arrived = performance.timeOrigin + performance.now();
      };
      window.chrome.webview.addEventListener('message', onMessage);
      const look = () => {
        const view = scroller.getBoundingClientRect();
        for (const chunk of document.querySelectorAll('[data-ui="document"] .md-chunk')) {
          const box = chunk.getBoundingClientRect();
          if (box.bottom < view.top || box.top > view.bottom) continue;
          if (chunk.textContent.includes(wanted)) {
            const time = performance.timeOrigin + performance.now();
            const paragraph = [...chunk.querySelectorAll('p')].find((p) => p.textContent.includes(wanted));
            const top = paragraph.getBoundingClientRect().top - view.top;
            window.chrome.webview.removeEventListener('message', onMessage);
            resolve({ time, arrived, inView: top >= 0 && top < view.height });
            return;
          }
        }
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    }), marker);
    await sleep(100);
    let last = 0;
    for (let write = 0; write < BURST; write++) {
      fs.writeFileSync(file, edited(pass));
      last = performance.timeOrigin + performance.now();
      if (write + 1 < BURST) await sleep(BURST_SPACING_MS);
    }
    const { time, arrived, inView } = await seen;
    latencies.push(time - last);
    arrivals.push(arrived - last);
    kept += inView;
    // Let the rest of the render settle before the next burst.
    await app.page.waitForFunction(() => document.querySelector('[data-ui="document"]').getAttribute('aria-busy') === 'false');
    await sleep(400);
  }
  console.log(`${SIZE_MIB} MiB document, ${PASSES} bursts of ${BURST} saves: last save -> edit on screen ` +
    `median ${median(latencies).toFixed(0)} ms, min ${Math.min(...latencies).toFixed(0)}, max ${Math.max(...latencies).toFixed(0)} ` +
    `(the document message in the page after ${median(arrivals).toFixed(0)} ms); ` +
    `edit still in view ${kept} of ${PASSES} times`);
} finally {
  await app.dispose();
}
