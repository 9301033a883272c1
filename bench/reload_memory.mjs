// The page's heap across reloads of a big document, through the built app and Chromium.
//   node bench/reload_memory.mjs [reloads] [MiB]      (build first; npm ci in tests/e2e)
// Prints the heap after garbage collection every ten reloads, and the growth since the
// first load.
import { bigDocument, heapMiB, openBig, reloadOnce } from '../tests/e2e/reloads.js';

const RELOADS = Number(process.argv[2] ?? 100);
const SIZE_MIB = Number(process.argv[3] ?? 5);

const { app, cdp } = await openBig(bigDocument(SIZE_MIB * 1024 * 1024));
try {
  const first = await heapMiB(cdp);
  console.log(`${SIZE_MIB} MiB document, heap in MiB after forced GC`);
  console.log(`reloads    heap   growth   ms/reload`);
  const row = (count, heap, ms) => console.log(
    `${String(count).padStart(7)} ${heap.toFixed(1).padStart(7)} ${(heap - first).toFixed(1).padStart(8)} ${ms.padStart(11)}`);
  row(0, first, '–');
  let started = performance.now();
  for (let pass = 1; pass <= RELOADS; pass++) {
    await reloadOnce(app);
    if (pass % 10 === 0 || pass === RELOADS) {
      const ms = ((performance.now() - started) / (pass % 10 || 10)).toFixed(0);
      row(pass, await heapMiB(cdp), ms);
      started = performance.now();
    }
  }
} finally {
  await app.dispose();
}
