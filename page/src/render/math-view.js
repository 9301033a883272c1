import { createSlicer } from './frames.js';

// Typesets the formulas that arrived as TeX (everything past the first
// screen). KaTeX is loaded with the first of them.
let katexModule = null;

export async function typesetMath(chunk) {
  const pending = chunk.querySelectorAll('.math-inline, .math-display');
  if (!pending.length) return;
  katexModule ??= import('./markdown/typeset-math.js');
  const { renderMath } = await katexModule;
  const slicer = createSlicer();
  for (const element of pending) {
    if (!element.isConnected) continue;
    element.outerHTML = renderMath(element.textContent, element.classList.contains('math-display'));
    await slicer.pause();
  }
}
