// How soon a new render worker gives its first piece: from `new Worker` to the first piece
// of a one-character document and of a real one, beside a worker that only answers (the
// browser's own cost of a worker whose script comes from the app origin). A fresh browser
// for every start, so nothing compiled before is reused. Medians.
//   node bench/worker-start.bench.mjs [runs]      (build first: npm run build)
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { markdownDocument } from './corpus.mjs';

const RUNS = Number(process.argv[2] ?? 9);
const here = dirname(fileURLToPath(import.meta.url));
const assets = join(here, '..', '..', 'assets');
const APP = 'https://app.kestrune.invalid/';
const CHANGELOG = '/usr/share/doc/nodejs/changelogs/CHANGELOG_V12.md';
const ANSWERING = "self.onmessage = () => self.postMessage({ type: 'piece' });";

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function firstPiece(workerScript, text) {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const context = await browser.newContext();
    await context.route('**/*', async (route) => {
      const { pathname } = new URL(route.request().url());
      if (pathname === '/') return route.fulfill({ status: 200, contentType: 'text/html', body: '<!doctype html><title>worker start</title>' });
      const body = pathname === '/render-worker.js' ? workerScript : await readFile(join(assets, pathname)).catch(() => null);
      return body === null ? route.fulfill({ status: 404 }) : route.fulfill({ status: 200, contentType: 'text/javascript', body });
    });
    const page = await context.newPage();
    await page.goto(APP);
    return await page.evaluate((content) => new Promise((resolve, reject) => {
      const started = performance.now();
      const worker = new Worker('/render-worker.js', { type: 'module' });
      worker.onerror = () => reject(new Error('the worker failed'));
      worker.onmessage = ({ data }) => {
        if (data.type === 'piece') resolve(performance.now() - started);
      };
      worker.postMessage({ type: 'start', job: 1, text: content, chars: 4096, labels: {}, mark: 'bench' });
    }), text);
  } finally {
    await browser.close();
  }
}

const workerScript = await readFile(join(assets, 'render-worker.js'));
const cases = [
  ['a worker that only answers', ANSWERING, 'x'],
  ['render worker, one character', workerScript, 'x'],
  ['render worker, generated 1 MiB (math first)', workerScript, markdownDocument(1024 * 1024)],
];
if (existsSync(CHANGELOG)) cases.push(['render worker, CHANGELOG_V12.md', workerScript, await readFile(CHANGELOG, 'utf8')]);

const times = cases.map(() => []);
for (let run = 0; run < RUNS; run++) {
  for (const [index, [, script, text]] of cases.entries()) times[index].push(await firstPiece(script, text));
}
console.log(`| new Worker -> first piece (median of ${RUNS}, ms) | median | fastest | slowest |`);
console.log('|---|---:|---:|---:|');
for (const [index, [name]] of cases.entries()) {
  const sorted = [...times[index]].sort((a, b) => a - b);
  console.log(`| ${name} | ${median(sorted).toFixed(0)} | ${sorted[0].toFixed(0)} | ${sorted.at(-1).toFixed(0)} |`);
}
