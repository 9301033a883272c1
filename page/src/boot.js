// The first script of the page, a classic one that runs while the page is still being
// read: it says "ready" and starts the render worker long before the modules have loaded
// and run, so the host reads the document and the worker compiles its script meanwhile.
import { BOOT } from './boot-handoff.js';
import { startRenderWorker } from './render/worker-start.js';
import { openChannel } from './ui/host.js';

// The worker first: its script is then on its way before the host starts reading the document.
const handoff = { channel: null, worker: null };
try {
  const worker = startRenderWorker();
  // A worker that fails before the page takes it over is not handed over: the page starts its own.
  worker.addEventListener('error', () => {
    if (handoff.worker === worker) handoff.worker = null;
  }, { once: true });
  handoff.worker = worker;
} catch {
  // The page starts one when it first renders.
}
handoff.channel = openChannel();
globalThis[BOOT] = handoff;
