export function startRenderWorker() {
  return new Worker(new URL('render-worker.js', document.baseURI), { type: 'module', name: 'render' });
}
