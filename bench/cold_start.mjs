// Cold start of the built app against bare headless Chromium opening the same document
// pre-rendered to static HTML, side by side; then the reload of a 1 MiB document and the
// memory of each whole process tree.
//   node bench/cold_start.mjs [runs] [only]   (build first; npm ci in page/ and tests/e2e/)
//   `only` keeps the documents whose label contains it, and skips the reload unless it is "reload".
//
// "Painted" is the render time of the first largest-contentful-paint candidate inside the
// document (the page's document element for the app, the body for bare Chromium), read
// from a buffered PerformanceObserver after the fact, as wall-clock time against the
// moment the process was spawned. A second table splits each start at the page's navigation
// and its DOMContentLoaded. Memory is the sum of PSS over the process and all its
// descendants once the document is rendered and the tree has settled.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { markdownDocument } from '../page/bench/corpus.mjs';
import { renderMarkdown } from '../page/src/render/markdown/whole.js';
import { connectToPage } from '../tests/e2e/plain-cdp.js';
import { bigDocument } from '../tests/e2e/reloads.js';

const RUNS = Number(process.argv[2] ?? 5);
const ONLY = process.argv[3];
const MiB = 1024 * 1024;
const ROOT = path.resolve(import.meta.dirname, '..');
const BUILT_APP = process.env.KESTRUNE_APP_DIR ?? path.join(ROOT, 'build/app');
const CHROMIUM = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((file) => fs.existsSync(file));
const PAGE_URL = 'https://app.kestrune.invalid/index.html';
const SETTLE_MS = 2000;
const TIMEOUT_MS = 120_000;
// The switches the app's browser runs with, so the two browsers do the same work.
const BROWSER_SWITCHES = [
  '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-default-apps', '--disable-extensions',
  '--disable-features=Translate,MediaRouter,WebUIOmniboxPopup,WebUIOmniboxFullPopup,WebUIOmniboxAimPopup', '--password-store=basic', '--headless', '--disable-gpu',
  ...(process.getuid() === 0 ? ['--no-sandbox', '--test-type'] : []),
];

const now = () => performance.timeOrigin + performance.now();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function waitFor(what, probe, timeout = TIMEOUT_MS) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await probe().catch(() => null);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(25);
  }
}

// Others share this machine: wait (a while) for a quiet moment.
async function waitForQuiet() {
  for (let waited = 0; os.loadavg()[0] > 1.5 && waited < 15; waited += 5) await sleep(5000);
}

// --- documents -------------------------------------------------------------------------

// The biggest Markdown file Debian's nodejs package ships: a changelog written by others.
function debianDocument() {
  const listed = fs.readdirSync('/var/lib/dpkg/info')
    .filter((name) => /^nodejs(-doc)?(:\w+)?\.list$/.test(name))
    .flatMap((name) => fs.readFileSync(path.join('/var/lib/dpkg/info', name), 'utf8').split('\n'));
  const files = listed.filter((file) => /\.md$/i.test(file) && fs.existsSync(file) && fs.statSync(file).isFile());
  if (!files.length) return null;
  const biggest = files.reduce((a, b) => (fs.statSync(a).size >= fs.statSync(b).size ? a : b));
  return { name: path.basename(biggest), content: fs.readFileSync(biggest, 'utf8') };
}

// The generated corpus at about `bytes` of UTF-8 (it is sized in characters).
function generated(bytes) {
  const trial = markdownDocument(bytes);
  return markdownDocument(Math.round(bytes * bytes / Buffer.byteLength(trial)));
}

function documents() {
  const list = [];
  const debian = debianDocument();
  if (debian) list.push({ label: `${debian.name} (nodejs)`, ...debian });
  for (const size of [1, 5]) list.push({ label: `generated ${size} MiB`, name: `generated-${size}.md`, content: generated(size * MiB) });
  return ONLY ? list.filter((doc) => doc.label.includes(ONLY)) : list;
}

// The same document as static HTML, in the browser's own styles: the page's style sheet
// expects the page around it (bare, it paints no text at all).
function staticHtml(doc) {
  return '<!doctype html><html lang="ja"><head><meta charset="utf-8"><title>bench</title></head>'
    + `<body>${renderMarkdown(doc.content).html}</body></html>`;
}

// --- processes -------------------------------------------------------------------------

function children() {
  const parentOf = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      parentOf.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // Gone meanwhile.
    }
  }
  return parentOf;
}

function tree(pid) {
  const parentOf = children();
  const found = new Set([pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [child, parent] of parentOf) {
      if (found.has(parent) && !found.has(child)) {
        found.add(child);
        grew = true;
      }
    }
  }
  return [...found];
}

function commandLine(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
  } catch {
    return [];
  }
}

function pssMiB(pid) {
  let kib = 0;
  for (const each of tree(pid)) {
    try {
      const match = /^Pss:\s+(\d+) kB/m.exec(fs.readFileSync(`/proc/${each}/smaps_rollup`, 'utf8'));
      if (match) kib += Number(match[1]);
    } catch {
      // Gone meanwhile.
    }
  }
  return kib / 1024;
}

async function end(child) {
  const pids = tree(child.pid);
  const exited = new Promise((resolve) => child.once('exit', resolve));
  if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
  await Promise.race([exited, sleep(5000)]);
  for (const pid of pids) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // Already gone.
    }
  }
}

// The DevTools port of the browser below `pid`, from a port file written since `started`.
async function debuggingPort(pid, started) {
  return waitFor('the DevTools port', async () => {
    for (const each of tree(pid)) {
      const option = commandLine(each).find((word) => word.startsWith('--user-data-dir='));
      if (!option) continue;
      const file = path.join(option.slice('--user-data-dir='.length), 'DevToolsActivePort');
      if (fs.statSync(file).mtimeMs < started) continue;
      const port = Number(fs.readFileSync(file, 'utf8').split('\n')[0]);
      if (port > 0) return port;
    }
    return null;
  });
}

// Records in the page the render time of the first largest-contentful-paint candidate
// inside the element `within` selects, as wall-clock time.
const PAINT_PROBE = (within) => `window.benchPaint = 0;
  new PerformanceObserver((list, observer) => {
    const inside = list.getEntries().find((entry) => entry.element?.closest(${JSON.stringify(within)}));
    if (!inside) return;
    observer.disconnect();
    window.benchPaint = performance.timeOrigin + (inside.renderTime || inside.startTime);
  }).observe({ type: 'largest-contentful-paint', buffered: true });`;

// When the page's navigation began and when its DOMContentLoaded ended, as wall-clock time:
// what comes before the first is the browser's own start.
const NAVIGATION_PROBE = `JSON.stringify({
  navigation: performance.timeOrigin,
  loaded: performance.timeOrigin + performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd,
})`;

// --- one start of each -----------------------------------------------------------------

class Kestrune {
  constructor(root) {
    this.root = root;
    this.appDir = path.join(root, 'app');
    this.home = path.join(root, 'home');
    fs.cpSync(BUILT_APP, this.appDir, { recursive: true });
    fs.writeFileSync(path.join(this.appDir, 'portable.txt'), '');
    fs.mkdirSync(this.home, { recursive: true });
  }

  spawn(file) {
    const env = { ...process.env };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    delete env.WEBVIEW2_BROWSER_EXECUTABLE_FOLDER;
    Object.assign(env, {
      HOME: this.home,
      XDG_DATA_HOME: path.join(this.home, '.local/share'),
      XDG_CONFIG_HOME: path.join(this.home, '.config'),
      XDG_CACHE_HOME: path.join(this.home, '.cache'),
      WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS: '--remote-debugging-port=0',
    });
    return spawn(path.join(this.appDir, 'kestrune'), [file], { env, stdio: 'ignore' });
  }
}

function spawnBare(profile, file) {
  return spawn(CHROMIUM, [...BROWSER_SWITCHES, `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    `file://${file}`], { stdio: 'ignore' });
}

// Starts one, waits until the document is rendered and painted; resolves with the page
// connection, the child, the start-to-paint time and the PSS of the tree.
async function coldStart(start, pageUrl, rendered, within) {
  await waitForQuiet();
  const started = now();
  const child = start();
  try {
    const port = await debuggingPort(child.pid, started - 1000);
    const page = await waitFor('the page', () => connectToPage(port, pageUrl, { userGesture: false }).catch(() => null));
    await waitFor('the document', async () => page.evaluate(rendered));
    await page.evaluate(PAINT_PROBE(within));
    const painted = await waitFor('the paint entry', async () => {
      const value = await page.evaluate('window.benchPaint');
      return value === 0 ? null : value;
    }, 30_000).catch(() => null);
    const phases = JSON.parse(await page.evaluate(NAVIGATION_PROBE));
    await sleep(SETTLE_MS);
    return {
      child, page, paintMs: painted ? painted - started : null, pssMiB: pssMiB(child.pid),
      navigationMs: phases.navigation - started, loadedMs: phases.loaded - started,
    };
  } catch (error) {
    await end(child);
    throw error;
  }
}

const APP_RENDERED = `(() => {
  const container = document.querySelector('[data-ui="document"]');
  return Boolean(container?.firstElementChild) && container.getAttribute('aria-busy') === 'false';
})()`;
const BARE_RENDERED = `document.readyState === 'complete'`;

// --- reload ----------------------------------------------------------------------------

// Marks the section the reader is in, then writes a burst; resolves with the time from
// the last write to the first frame that shows the last write's text in the viewport,
// and whether the reader's place (the first heading in view) is the same after.
async function reloadOnce(page, file, base, pass) {
  const marker = `burst-${pass}-${Math.random().toString(36).slice(2)}`;
  const headingInView = `(() => {
    const scroller = document.querySelector('[data-ui="scroller"]');
    const top = scroller.getBoundingClientRect().top;
    const headings = [...document.querySelectorAll('[data-ui="document"] h2')];
    return headings.find((h) => h.getBoundingClientRect().top >= top)?.textContent ?? '';
  })()`;
  await page.evaluate(`(() => {
    const scroller = document.querySelector('[data-ui="scroller"]');
    scroller.scrollTop = scroller.scrollHeight / 2;
  })()`);
  await sleep(300);
  const before = await page.evaluate(headingInView);
  const section = /\d+/.exec(before)?.[0];
  // The watcher's quiet period restarts with every write; only the last one counts.
  const edited = (n) => base.replace(`第 ${section} 節の本文は`, `第 ${section} 節の本文は ${n === 4 ? marker : `edit-${n}`}`);
  // Watches insertions rather than walking the document every frame: the probe must not
  // cost the page more than a reader does. Once the edit is in, the next frames look for it in view.
  await page.evaluate(`window.benchShown = 0; (() => {
    const wanted = ${JSON.stringify(marker)};
    const container = document.querySelector('[data-ui="document"]');
    const scroller = document.querySelector('[data-ui="scroller"]');
    const textOf = (root) => {
      const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) if (node.data.includes(wanted)) return node;
      return null;
    };
    const inView = (text) => {
      const r = text.parentElement.getBoundingClientRect();
      const box = scroller.getBoundingClientRect();
      return r.bottom > box.top && r.top < box.bottom;
    };
    const frame = (text) => requestAnimationFrame(() => {
      if (text.isConnected && inView(text)) window.benchShown = performance.timeOrigin + performance.now();
      else frame(text.isConnected ? text : textOf(container) ?? text);
    });
    new MutationObserver((records, observer) => {
      for (const record of records) {
        for (const node of record.addedNodes) {
          const text = node.nodeType === Node.TEXT_NODE ? (node.data.includes(wanted) ? node : null) : textOf(node);
          if (!text) continue;
          observer.disconnect();
          frame(text);
          return;
        }
      }
    }).observe(container, { childList: true, subtree: true });
  })()`);
  let last = 0;
  for (let n = 0; n < 5; n++) {
    fs.writeFileSync(file, edited(n));
    last = now();
    await sleep(40);
  }
  const shown = await waitFor('the new text', async () => {
    const value = await page.evaluate('window.benchShown');
    return value || null;
  }, 30_000);
  await sleep(300);
  const after = await page.evaluate(headingInView);
  return { ms: shown - last, kept: after === before };
}

// --- the run ---------------------------------------------------------------------------

function row(cells, widths) {
  return cells.map((cell, i) => String(cell).padStart(widths[i])).join('  ');
}

const fmt = (ms) => (ms === null || ms === undefined ? '–' : (ms / 1000).toFixed(2));

async function main() {
  if (!fs.existsSync(path.join(BUILT_APP, 'kestrune'))) throw new Error(`no built app in ${BUILT_APP}`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrune-cold-'));
  const results = [];
  try {
    for (const doc of documents()) {
      const dir = path.join(work, doc.name.replace(/\W+/g, '-'));
      fs.mkdirSync(dir);
      const mdFile = path.join(dir, doc.name);
      const htmlFile = path.join(dir, 'static.html');
      fs.writeFileSync(mdFile, doc.content);
      fs.writeFileSync(htmlFile, staticHtml(doc));
      const app = new Kestrune(path.join(dir, 'kestrune'));
      const profile = path.join(dir, 'bare-profile');
      const app_ = { paint: [], pss: [], navigation: [], loaded: [] };
      const bare = { paint: [], pss: [], navigation: [], loaded: [] };
      // The first start of each fills the profile and the caches: not counted.
      for (let run = 0; run <= RUNS; run++) {
        for (const [which, figures] of [['app', app_], ['bare', bare]]) {
          const { child, page, paintMs, pssMiB: pss, navigationMs, loadedMs } = which === 'app'
            ? await coldStart(() => app.spawn(mdFile), PAGE_URL, APP_RENDERED, '[data-ui="document"]')
            : await coldStart(() => spawnBare(profile, htmlFile), `file://${htmlFile}`, BARE_RENDERED, 'body');
          page.close();
          await end(child);
          if (run === 0) continue;
          if (paintMs === null) console.error(`${doc.label}: ${which} run ${run}: no paint entry inside the document`);
          else figures.paint.push(paintMs);
          figures.pss.push(pss);
          figures.navigation.push(navigationMs);
          figures.loaded.push(loadedMs);
        }
        console.error(`${doc.label}: run ${run} of ${RUNS} done`);
      }
      results.push({ doc, bytes: Buffer.byteLength(doc.content), app: app_, bare });
    }

    if (results.length) {
      console.log(`\nCold start, process start -> first document content painted (median of ${RUNS}, seconds)`);
      const widths = [28, 8, 8, 8, 8, 10, 10, 8];
      console.log(row(['document', 'MiB', 'kestrune', 'bare', 'ratio', 'PSS app', 'PSS bare', 'ratio'], widths));
      for (const { doc, bytes, app, bare } of results) {
        const a = app.paint.length ? median(app.paint) : null;
        const b = bare.paint.length ? median(bare.paint) : null;
        const pa = median(app.pss);
        const pb = median(bare.pss);
        console.log(row([doc.label, (bytes / MiB).toFixed(2), fmt(a), fmt(b), a && b ? (a / b).toFixed(2) : '–',
          pa.toFixed(0), pb.toFixed(0), (pa / pb).toFixed(2)], widths));
      }
    }

    if (results.length) {
      console.log(`\nWhere the start goes: seconds after process start (median of ${RUNS})`);
      const widths = [28, 10, 12, 12, 10, 12, 12];
      console.log(row(['document', 'app: nav', 'app: loaded', 'app: paint', 'bare: nav', 'bare: loaded', 'bare: paint'], widths));
      const at = (values) => fmt(values.length ? median(values) : null);
      for (const { doc, app, bare } of results) {
        console.log(row([doc.label, at(app.navigation), at(app.loaded), at(app.paint),
          at(bare.navigation), at(bare.loaded), at(bare.paint)], widths));
      }
    }

    if (ONLY && ONLY !== 'reload') return;
    const reloadDir = path.join(work, 'reload');
    fs.mkdirSync(reloadDir);
    const base = bigDocument(MiB);
    const file = path.join(reloadDir, 'big.md');
    fs.writeFileSync(file, base);
    const app = new Kestrune(path.join(reloadDir, 'kestrune'));
    const { child, page } = await coldStart(() => app.spawn(file), PAGE_URL, APP_RENDERED, '[data-ui="document"]');
    try {
      const reloads = [];
      for (let pass = 0; pass <= RUNS; pass++) {
        await waitForQuiet();
        const result = await reloadOnce(page, file, base, pass);
        if (pass > 0) reloads.push(result);
        await waitFor('the reload to finish', async () => page.evaluate(APP_RENDERED));
      }
      console.log(`\nReload of a 1 MiB document, last write of a burst of 5 (40 ms apart) -> new text on screen`);
      console.log(`median ${fmt(median(reloads.map((r) => r.ms)))} s (includes the 300 ms quiet period); `
        + `place kept in ${reloads.filter((r) => r.kept).length} of ${reloads.length}`);
    } finally {
      page.close();
      await end(child);
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

await main();
