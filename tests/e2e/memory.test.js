// A document reloaded many times costs the page no more memory than reading it once.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { bigDocument, heapMiB, openBig, reloadOnce } from './reloads.js';

// Big enough that every copy of the text kept costs about 3 MiB of heap; the benchmark
// bench/reload_memory.mjs goes on to 100 reloads of 5 MiB.
const SIZE_MIB = 2;
const RELOADS = 15;
// Layout and caches vary by a few MiB; one kept copy per reload would add 45.
const ALLOWED_GROWTH_MIB = 4;

describe('reloading a big document', () => {
  let opened;
  before(async () => { opened = await openBig(bigDocument(SIZE_MIB * 1024 * 1024)); });
  after(() => opened?.app.dispose());

  test(`${RELOADS} reloads of ${SIZE_MIB} MiB leave the page's heap where the first load left it`, async (t) => {
    const { app, cdp } = opened;
    // The first reload also loads what the first read left for later (highlighting, ...).
    await reloadOnce(app);
    const first = await heapMiB(cdp);
    for (let pass = 1; pass <= RELOADS; pass++) await reloadOnce(app);
    const last = await heapMiB(cdp);
    t.diagnostic(`heap ${first.toFixed(1)} -> ${last.toFixed(1)} MiB`);
    assert.ok(last - first < ALLOWED_GROWTH_MIB,
      `heap ${first.toFixed(1)} MiB after the first reload, ${last.toFixed(1)} MiB after ${RELOADS} more`);
  });
});
