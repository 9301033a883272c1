import { renderDiagram } from './diagrams.js';
import { createSlicer } from './frames.js';
import { highlightCode } from './highlight.js';
import { setImageSources } from './images.js';
import { watchNearViewport } from './lazy.js';
import { renderMarkdownInto } from './markdown-view.js';
import { typesetMath } from './math-view.js';
import { createSanitizer } from './sanitize.js';
import { renderTextInto } from './text-view.js';
import { classifyHref } from './urls.js';

export { setImageSources };

const renders = new WeakMap();
let sanitize = null;

// Math, code and diagrams of one chunk, a slice at a time.
async function finishChunk(chunk) {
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
    return { headings: [], frontMatter: null };
  }
  try {
    return await renderMarkdownInto(root, doc.content, context, options);
  } catch (error) {
    if (error?.name === 'AbortError') throw error;
    root.replaceChildren();
    root.className = 'plain-text wrap';
    await renderTextInto(root, doc.content, options);
    return { headings: [], frontMatter: null };
  }
}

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
  const root = documentRoot(safeDoc);
  container.replaceChildren(root);
  const observer = watchNearViewport(container, finishChunk);
  const context = {
    imageBaseUrl: doc?.imageBaseUrl,
    allowRemoteImages: doc?.allowRemoteImages === true,
    deferImages: doc?.deferImages === true,
    imageUrls: new Set(),
    labels: { copyCode: 'Copy', remoteImageBlocked: 'Remote image blocked', ...options.labels },
    mark: crypto.randomUUID(),
    sanitize,
    onChunk: (chunk) => observer.observe(chunk),
  };
  const done = renderInto(root, safeDoc, context, { signal, onFirstScreen: options.onFirstScreen })
    .then(({ headings, frontMatter }) => ({ headings, imageUrls: [...context.imageUrls], frontMatter }));
  renders.set(container, { controller, done });
  signal.addEventListener('abort', () => observer.disconnect(), { once: true });
  return done;
}

export function classifyLink(anchor) {
  return classifyHref(anchor?.getAttribute?.('data-href') ?? anchor?.getAttribute?.('href'));
}

// Everything that otherwise waits for the screen: for export and printing.
export async function renderAllDeferred(container) {
  await renders.get(container)?.done.catch(() => {});
  for (const chunk of container.querySelectorAll('.md-chunk')) await finishChunk(chunk);
}
