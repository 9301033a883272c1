// Cooperative scheduling: long work is cut into slices so that input and
// painting are never held up for long.
const SLICE_MS = 12;

function yieldToBrowser() {
  if (globalThis.scheduler?.yield) return globalThis.scheduler.yield();
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

// Resolves once the frame with what was inserted so far has been produced; a
// hidden page draws no frames, so it does not wait for one for long.
export function afterNextFrame() {
  return new Promise((resolve) => {
    const fallback = setTimeout(resolve, 100);
    requestAnimationFrame(() => setTimeout(() => {
      clearTimeout(fallback);
      resolve();
    }, 0));
  });
}

// pause() yields to the browser once the current slice has used its time.
export function createSlicer(signal) {
  let start = performance.now();
  return {
    async pause() {
      if (performance.now() - start < SLICE_MS) return;
      await yieldToBrowser();
      signal?.throwIfAborted();
      start = performance.now();
    },
  };
}
