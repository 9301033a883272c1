// The page's keyboard: the browser's own shortcuts are off, so every key it offers is here.
const WITH_CONTROL = new Map(Object.entries({
  o: 'open',
  r: 'reload',
  f: 'find',
  p: 'print',
  s: 'exportHtml',
  '+': 'zoomIn',
  '=': 'zoomIn',
  ';': 'zoomIn',
  '-': 'zoomOut',
  0: 'zoomReset',
}));
const REPEATABLE = new Set(['zoomIn', 'zoomOut']);

function commandForKey(event) {
  // Keys typed into an input method belong to it, Escape included.
  if (event.isComposing) return null;
  const control = event.ctrlKey || event.metaKey;
  if (event.key === 'F5' && !control && !event.altKey) return 'reload';
  if (event.altKey && !control && !event.shiftKey) {
    if (event.key === 'ArrowLeft') return 'back';
    if (event.key === 'ArrowRight') return 'forward';
  }
  // An open dialog closes itself on Escape.
  if (event.key === 'Escape' && !document.querySelector('dialog[open]')) return 'escape';
  if (!control || event.altKey) return null;
  return WITH_CONTROL.get(event.key.toLowerCase()) ?? null;
}

export function bindKeys(run) {
  window.addEventListener('keydown', (event) => {
    const command = commandForKey(event);
    if (!command) return;
    event.preventDefault();
    if (event.repeat && !REPEATABLE.has(command)) return;
    run(command);
  }, true);
}
