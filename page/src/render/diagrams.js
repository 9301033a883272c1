// Mermaid diagrams: the library (about 3 MB) is loaded only when a diagram
// comes near the screen, draws in strict mode (no script, no HTML labels that
// run anything), and follows the page theme set on <html data-theme>.
let mermaidModule = null;
let queue = Promise.resolve();
let counter = 0;
let themeWatcher = null;

function theme() {
  return document.documentElement.dataset.theme === 'dark' ? 'dark' : 'default';
}

function loadMermaid() {
  mermaidModule ??= import('mermaid').then((module) => module.default);
  return mermaidModule;
}

function output(block) {
  let element = block.querySelector(':scope > .mermaid-diagram');
  if (!element) {
    element = document.createElement('div');
    element.className = 'mermaid-diagram';
    block.append(element);
  }
  return element;
}

async function draw(block) {
  const source = block.querySelector(':scope > .mermaid-source')?.textContent ?? '';
  try {
    const mermaid = await loadMermaid();
    mermaid.initialize({ startOnLoad: false, securityLevel: 'strict', theme: theme(), suppressErrorRendering: true });
    const { svg } = await mermaid.render(`mermaid-diagram-${++counter}`, source);
    output(block).innerHTML = svg;
    block.classList.remove('mermaid-failed');
    block.classList.add('mermaid-rendered');
  } catch (error) {
    output(block).textContent = String(error?.message ?? error).split('\n')[0];
    block.classList.add('mermaid-failed');
  }
}

function watchTheme() {
  themeWatcher = new MutationObserver(() => {
    for (const block of document.querySelectorAll('.mermaid-block.mermaid-rendered')) renderDiagram(block, true);
  });
  themeWatcher.observe(document.documentElement, { attributes: true, attributeFilter: ['data-theme'] });
}

// Diagrams draw one after another: mermaid keeps global state while drawing.
export function renderDiagram(block, again = false) {
  if (!again && block.dataset.diagram !== undefined) return queue;
  block.dataset.diagram = '';
  if (!themeWatcher) watchTheme();
  queue = queue.then(() => (block.isConnected ? draw(block) : undefined));
  return queue;
}
