// Renderer benchmark in headless Chromium under the page's security policy.
//   node bench/render.bench.mjs [runs]      (build first: npm run build)
// For 100 KB, 1 MiB and 5 MiB Markdown and 8 MiB plain text: time from the
// document to the first screen in the DOM, to its first frame, and to
// everything rendered and painted; the longest main-thread task; the heap.
// Then a reload of 1 and 5 MiB, from scratch and only what changed; and
// markdown-it with each plugin alone at 5 MiB. Medians.
import { loadavg } from 'node:os';
import { logDocument, markdownDocument } from './corpus.mjs';
import { openBenchPage } from './serve.mjs';

const RUNS = Number(process.argv[2] ?? 5);
const KiB = 1024;
const MiB = 1024 * KiB;
const SCENARIOS = [
  ['Markdown 100 KB', 'markdown', () => markdownDocument(100 * KiB)],
  ['Markdown 1 MiB', 'markdown', () => markdownDocument(MiB)],
  ['Markdown 5 MiB', 'markdown', () => markdownDocument(5 * MiB)],
  ['Text 8 MiB', 'text', () => logDocument(8 * MiB)],
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const round = (value) => (value === null ? '–' : value >= 100 ? value.toFixed(0) : value.toFixed(1));

// Others share this machine: wait (a while) for a quiet moment and report the load.
async function waitForQuiet() {
  for (let waited = 0; loadavg()[0] > 1.5 && waited < 120; waited += 5) await new Promise((r) => setTimeout(r, 5000));
  return loadavg()[0];
}

const { browser, page } = await openBenchPage();
try {
  const rows = [];
  const warmUp = markdownDocument(100 * KiB, 3);
  for (const [name, kind, make] of SCENARIOS) {
    const content = make();
    await page.evaluate((text) => { window.benchText = text; }, content);
    await page.evaluate((text) => window.bench.render('markdown', text), warmUp);
    const load = await waitForQuiet();
    const runs = [];
    for (let i = 0; i < RUNS + 1; i++) {
      const result = await page.evaluate((k) => window.bench.render(k, window.benchText), kind);
      if (i > 0) runs.push(result);
    }
    const pick = (key) => median(runs.map((run) => run[key]));
    rows.push([name, pick('firstScreen'), pick('firstFrame'), pick('complete'), pick('longestTask'), pick('elements'), pick('heapMB'), load]);
    console.error(`${name} done`);
  }
  console.log(`| document (median of ${RUNS}, ms) | first screen in DOM | first frame | all rendered | longest task | elements | JS heap MB | load avg |`);
  console.log('|---|---:|---:|---:|---:|---:|---:|---:|');
  for (const [name, ...values] of rows) console.log(`| ${name} | ${values.map(round).join(' | ')} |`);

  // A reload with one paragraph in the middle rewritten. The corpus has footnote
  // definitions, which make every reload render from scratch, so these documents have none.
  console.log(`\n| reload, one paragraph mid-document rewritten (median of ${RUNS}, ms) | from scratch | only what changed | longest task | load avg |`);
  console.log('|---|---:|---:|---:|---:|');
  for (const size of [MiB, 5 * MiB]) {
    const content = markdownDocument(size).replace(/^\[\^n\d+\]: .*$/gm, '').replace(/\[\^n\d+\]/g, '');
    const middle = content.indexOf('\n\n', content.length / 2) + 2;
    const edited = `${content.slice(0, middle)}A paragraph rewritten on disk.\n\n${content.slice(middle)}`;
    await page.evaluate(([a, b]) => { window.benchText = a; window.benchEdited = b; }, [content, edited]);
    const load = await waitForQuiet();
    const times = { false: [], true: [] };
    const longest = [];
    for (let i = 0; i < RUNS + 1; i++) {
      for (const reuse of [false, true]) {
        const result = await page.evaluate((r) => window.bench.reload(window.benchText, window.benchEdited, r), reuse);
        if (i === 0) continue;
        times[reuse].push(result.complete);
        if (reuse) longest.push(result.longestTask);
      }
    }
    console.log(`| Markdown ${size / MiB} MiB | ${round(median(times.false))} | ${round(median(times.true))} | ${round(median(longest))} | ${load.toFixed(1)} |`);
  }

  await page.evaluate(() => { document.getElementById('doc').replaceChildren(); });
  await page.evaluate((text) => { window.benchText = text; }, markdownDocument(5 * MiB));
  const load = await waitForQuiet();
  const costs = await page.evaluate((runs) => window.bench.pluginCosts(window.benchText, runs), RUNS);
  const core = Object.values(costs)[0];
  console.log(`\n| markdown-it at 5 MiB, main thread (median of ${RUNS}, load avg ${load.toFixed(1)}) | ms | vs core |`);
  console.log('|---|---:|---:|');
  for (const [name, ms] of Object.entries(costs)) {
    console.log(`| ${name} | ${round(ms)} | ${ms === core ? '' : `${ms >= core ? '+' : ''}${round(ms - core)}`} |`);
  }
} finally {
  await browser.close();
}
