// In-page side of the benchmark: renders through the page's renderer API and
// times it; also times markdown-it with each of our plugins on its own.
import MarkdownIt from 'markdown-it';
import releasedFootnotes from 'markdown-it-footnote';
import { alertsPlugin } from '../src/render/markdown/alerts.js';
import { createAutolinks } from '../src/render/markdown/autolinks.js';
import { emojiPlugin } from '../src/render/markdown/emoji.js';
import { fencesPlugin } from '../src/render/markdown/fences.js';
import { footnotesPlugin } from '../src/render/markdown/footnotes.js';
import { frontMatterPlugin } from '../src/render/markdown/front-matter.js';
import { headingsPlugin } from '../src/render/markdown/headings.js';
import { mathPlugin } from '../src/render/markdown/math.js';
import { startMarkdown } from '../src/render/markdown/pipeline.js';
import { renderMath } from '../src/render/markdown/typeset-math.js';
import { sourceLinesPlugin } from '../src/render/markdown/source-lines.js';
import { strikethroughPlugin } from '../src/render/markdown/strikethrough.js';
import { taskListsPlugin } from '../src/render/markdown/task-lists.js';
import { renderDocument } from '../src/render/index.js';

const labels = { copyCode: 'コピー', remoteImageBlocked: '外部画像' };
const twoFrames = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve())));

// The longest main-thread task from now until longest() is asked, which lets the
// browser report the last ones first.
function watchLongTasks() {
  let longest = 0;
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
  });
  observer.observe({ type: 'longtask' });
  return {
    async longest() {
      await new Promise((resolve) => setTimeout(resolve, 50));
      observer.disconnect();
      return longest;
    },
  };
}

async function render(kind, content, theme = 'light') {
  document.documentElement.dataset.theme = theme;
  const container = document.getElementById('doc');
  const scroller = document.getElementById('scroller');
  scroller.scrollTop = 0;
  // Each run starts from an empty page, as when the reader opens its first document.
  container.replaceChildren();
  await twoFrames();
  await new Promise((resolve) => setTimeout(resolve, 300));
  const longTasks = watchLongTasks();
  const start = performance.now();
  let firstScreen = 0;
  let firstFrame = null;
  const done = renderDocument(
    { content, kind, imageBaseUrl: 'https://doc.kestrune.invalid/', deferImages: false, allowRemoteImages: false, wrap: false },
    container,
    {
      labels,
      onFirstScreen() {
        firstScreen = performance.now() - start;
        firstFrame = twoFrames().then(() => performance.now() - start);
      },
    },
  );
  const result = await done;
  await twoFrames();
  const complete = performance.now() - start;
  const longest = await longTasks.longest();
  return {
    firstScreen,
    firstFrame: await firstFrame,
    complete,
    longestTask: longest,
    headings: result.headings.length,
    elements: container.getElementsByTagName('*').length,
    heapMB: performance.memory ? performance.memory.usedJSHeapSize / 2 ** 20 : null,
  };
}

// A new version of the document on screen, shown the way a reload shows it (`reuse`,
// only what changed is rendered) or from scratch; the reader halfway down.
async function reload(content, edited, reuse) {
  const container = document.getElementById('doc');
  const scroller = document.getElementById('scroller');
  const doc = { kind: 'markdown', imageBaseUrl: 'https://doc.kestrune.invalid/', deferImages: false, allowRemoteImages: false };
  container.replaceChildren();
  await renderDocument({ ...doc, content }, container, { labels });
  await twoFrames();
  scroller.scrollTop = scroller.scrollHeight / 2;
  await twoFrames();
  await new Promise((resolve) => setTimeout(resolve, 300));
  const longTasks = watchLongTasks();
  const start = performance.now();
  await renderDocument({ ...doc, content: edited }, container, { labels, reuse });
  await twoFrames();
  const complete = performance.now() - start;
  const longest = await longTasks.longest();
  return { complete, longestTask: longest };
}

const BASE = { html: true, linkify: false, typographer: false };
const VARIANTS = {
  'markdown-it core (CommonMark, tables, strikethrough)': () => new MarkdownIt('default', BASE),
  '+ GitHub autolinks': () => {
    const md = new MarkdownIt('default', { ...BASE, linkify: true });
    md.linkify = createAutolinks();
    return md;
  },
  '+ GitHub strikethrough (one or two tildes)': () => new MarkdownIt('default', BASE).use(strikethroughPlugin),
  '+ emoji shortcodes': () => new MarkdownIt('default', BASE).use(emojiPlugin),
  '+ footnotes, released plugin': () => new MarkdownIt('default', BASE).use(releasedFootnotes),
  '+ footnotes, ours (syntax; list built once by the pipeline)': () => new MarkdownIt('default', BASE).use(footnotesPlugin),
  '+ task lists': () => new MarkdownIt('default', BASE).use(taskListsPlugin),
  '+ math (KaTeX)': () => new MarkdownIt('default', BASE).use(mathPlugin),
  '+ alerts': () => new MarkdownIt('default', BASE).use(alertsPlugin),
  '+ heading slugs': () => new MarkdownIt('default', BASE).use(headingsPlugin),
  '+ source lines': () => new MarkdownIt('default', BASE).use(sourceLinesPlugin),
  '+ front matter': () => new MarkdownIt('default', BASE).use(frontMatterPlugin),
  '+ code block markup': () => new MarkdownIt('default', BASE).use(fencesPlugin),
};

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The worker's way: a small first piece, then large ones, formulas past the first screen left as TeX.
function pipeline(content) {
  const job = startMarkdown(content, { labels, typesetMath: renderMath });
  for (let piece = job.nextPiece(12 * 1024); piece; piece = job.nextPiece(128 * 1024));
}

// Round robin after a warm-up round, so no variant pays for a cold JIT or another's garbage.
function pluginCosts(content, runs) {
  const variants = Object.entries(VARIANTS).map(([name, make]) => {
    const md = make();
    return [name, () => md.render(content, { labels, typesetMath: renderMath })];
  });
  variants.push(['whole pipeline (all plugins, pieces, footnote list; math past the first screen deferred)', () => pipeline(content)]);
  const times = new Map(variants.map(([name]) => [name, []]));
  for (let round = 0; round <= runs; round++) {
    for (const [name, run] of variants) {
      const start = performance.now();
      run();
      if (round > 0) times.get(name).push(performance.now() - start);
    }
  }
  return Object.fromEntries([...times].map(([name, values]) => [name, median(values)]));
}

window.bench = { render, reload, pluginCosts, ready: true };
