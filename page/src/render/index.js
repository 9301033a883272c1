import { renderDiagram } from './diagrams.js';
import { createSlicer } from './frames.js';
import { highlightCode } from './highlight.js';
import { setImageSources, siteToAllow } from './images.js';
import { watchNearViewport } from './lazy.js';
import { renderMarkdownInto } from './markdown-view.js';
import { typesetMath } from './math-view.js';
import { rememberPristine } from './pristine.js';
import { createSanitizer } from './sanitize.js';
import { renderTextInto } from './text-view.js';
import { classifyHref } from './urls.js';

export { setImageSources, siteToAllow };

const renders = new WeakMap();
// The last Markdown render of each container that ran to the end, for rendering
// the next version of its document incrementally.
const shown = new WeakMap();
// Chunks whose on-screen work has started: a kept chunk is not done twice.
const finished = new WeakSet();
let sanitize = null;

// Math, code and diagrams of one chunk, a slice at a time.
async function finishChunk(chunk) {
  finished.add(chunk);
  rememberPristine(chunk, chunk.querySelectorAll('.math-inline, .math-display, .code-block code:not([data-highlighted]), .mermaid-block'));
  await typesetMath(chunk);
  const slicer = createSlicer();
  for (const code of chunk.querySelectorAll('.code-block code:not([data-highlighted])')) {
    await highlightCode(code);
    await slicer.pause();
  }
  await Promise.all([...chunk.querySelectorAll('.mermaid-block')].map((block) => renderDiagram(block)));
}

function documentRoot(doc) {
  const root = document.createElement(doc.kind === 'text' ? 'pre' : 'div');
  root.className = doc.kind === 'text' ? `plain-text${doc.wrap ? ' wrap' : ''}` : 'markdown-body';
  return root;
}

// Hostile or broken input must still render: a Markdown failure shows the text.
async function renderInto(root, doc, context, options) {
  if (doc.kind === 'text') {
    await renderTextInto(root, doc.content, options);
    return { headings: [], frontMatter: null, chunks: null };
  }
  try {
    return await renderMarkdownInto(root, doc.content, context, options);
  } catch (error) {
    if (error?.name === 'AbortError') throw error;
    root.replaceChildren();
    root.className = 'plain-text wrap';
    await renderTextInto(root, doc.content, options);
    return { headings: [], frontMatter: null, chunks: null };
  }
}

// The render on screen in `container` if the new one can build on it: the same
// kind of document shown the same way. Deferred images are left out: their list
// is collected while chunks are parsed.
function reusable(container, key, wanted) {
  const last = shown.get(container);
  shown.delete(container);
  return wanted && key && last?.key === key && last.root.parentNode === container ? last : null;
}

// `options.reuse`: the document is a new version of the one on screen (a
// reload); what did not change keeps its elements and the reader's place.
export function renderDocument(doc, container, options = {}) {
  renders.get(container)?.controller.abort(new DOMException('superseded', 'AbortError'));
  const controller = new AbortController();
  const signal = options.signal ? AbortSignal.any([options.signal, controller.signal]) : controller.signal;
  const safeDoc = {
    content: typeof doc?.content === 'string' ? doc.content : '',
    kind: doc?.kind === 'text' ? 'text' : 'markdown',
    wrap: doc?.wrap === true,
  };
  sanitize ??= createSanitizer(window);
  const labels = {
    copyCode: 'Copy',
    remoteImageBlocked: 'Remote image blocked',
    allowImagesFrom: 'Allow images from {site}',
    ...options.labels,
  };
  const remoteImageSites = Array.isArray(doc?.remoteImageSites) ? doc.remoteImageSites : [];
  const key = safeDoc.kind === 'markdown' && doc?.deferImages !== true
    ? JSON.stringify([doc?.imageBaseUrl, doc?.allowRemoteImages === true, remoteImageSites, labels]) : null;
  const previous = reusable(container, key, options.reuse === true);
  const root = previous?.root ?? documentRoot(safeDoc);
  if (!previous) container.replaceChildren(root);
  const observer = watchNearViewport(container, (chunk) => {
    if (!finished.has(chunk)) finishChunk(chunk);
  });
  const context = {
    imageBaseUrl: doc?.imageBaseUrl,
    allowRemoteImages: doc?.allowRemoteImages === true,
    remoteImageSites,
    deferImages: doc?.deferImages === true,
    imageUrls: new Set(),
    labels,
    // Kept chunks hold code blocks claimed with the mark they were made with.
    mark: previous?.mark ?? crypto.randomUUID(),
    sanitize,
    // `changed`: a kept chunk rewritten in place, with new blocks to finish.
    onChunk: (chunk, changed) => {
      if (changed) finished.delete(chunk);
      if (!finished.has(chunk)) observer.observe(chunk);
    },
  };
  const done = renderInto(root, safeDoc, context, { signal, onFirstScreen: options.onFirstScreen, previous })
    .then(({ headings, frontMatter, job, chunks }) => {
      if (key && chunks && !signal.aborted) shown.set(container, { key, root, mark: context.mark, job, chunks });
      return { headings, imageUrls: [...context.imageUrls], frontMatter };
    });
  renders.set(container, { controller, done });
  signal.addEventListener('abort', () => observer.disconnect(), { once: true });
  return done;
}

export function classifyLink(anchor) {
  return classifyHref(anchor?.getAttribute?.('href'));
}

// Everything that otherwise waits for the screen: for export and printing.
export async function renderAllDeferred(container) {
  await renders.get(container)?.done.catch(() => {});
  for (const chunk of container.querySelectorAll('.md-chunk')) await finishChunk(chunk);
}
