import { BOOT } from '../boot-handoff.js';
import { loadMathFonts } from './math-view.js';
import { startRenderWorker } from './worker-start.js';

// The page's side of the render worker: one worker for the page's lifetime,
// one job at a time (a new document supersedes the old one).

let worker = null;
let nextJob = 1;
const waiting = new Map();

function failAll(message) {
  for (const settle of waiting.values()) settle.reject(new Error(message));
  waiting.clear();
  worker = null;
}

// The worker the page's first script started, once; a worker that failed is replaced by a new one.
function takeBootWorker() {
  const boot = globalThis[BOOT];
  const started = boot?.worker ?? null;
  if (boot) boot.worker = null;
  return started;
}

function ensureWorker() {
  if (worker) return worker;
  worker = takeBootWorker() ?? startRenderWorker();
  worker.onmessage = ({ data }) => {
    if (data.type === 'typesetting') {
      loadMathFonts();
      return;
    }
    const settle = waiting.get(data.job);
    if (!settle) return;
    waiting.delete(data.job);
    if (data.type === 'failed') settle.reject(new Error(data.message));
    else settle.resolve(data);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    worker.terminate();
    failAll(event.message || 'render worker failed');
  };
  return worker;
}

function request(message) {
  return new Promise((resolve, reject) => {
    waiting.set(message.job, { resolve, reject });
    ensureWorker().postMessage(message);
  });
}

// `base`: the id of the job that rendered the version before, to render only what changed.
export function startJob(text, { labels, mark }, firstChars, base) {
  const job = nextJob++;
  for (const [other, settle] of waiting) {
    settle.reject(new DOMException('superseded', 'AbortError'));
    waiting.delete(other);
  }
  return {
    id: job,
    first: request({ type: 'start', job, text, labels, mark, chars: firstChars, base }),
    next: (chars) => request({ type: 'next', job, chars }),
    cancel() {
      waiting.get(job)?.reject(new DOMException('cancelled', 'AbortError'));
      waiting.delete(job);
      worker?.postMessage({ type: 'cancel', job });
    },
  };
}
