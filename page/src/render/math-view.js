import { createSlicer } from './frames.js';

// Typesets the formulas that arrived as TeX (everything past the first
// screen). KaTeX is loaded with the first of them.
let katexModule = null;

// The faces nearly every formula uses. Asked for while the worker typesets the first
// screen's formulas, they are in by the time that screen is laid out, which then
// happens once and shows the formulas at once (text in a face still loading is hidden).
const COMMON_FACES = ['1em KaTeX_Main', 'italic 1em KaTeX_Math', '1em KaTeX_Size1', '1em KaTeX_Size2'];
let fontsAsked = false;

export function loadMathFonts() {
  if (fontsAsked) return;
  fontsAsked = true;
  for (const face of COMMON_FACES) document.fonts.load(face).catch(() => {});
}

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
