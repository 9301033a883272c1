// How long the page waits for a big image beside its document, through the built app and
// Chromium: fetch to the last byte, checked against the file.
//   node bench/image_load.mjs [runs] [MiB ...]      (build first; npm ci in tests/e2e)
// KESTRUNE_APP_DIR picks another built app folder to compare with.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { App, DOCUMENT_ORIGIN } from '../tests/e2e/harness.js';

const RUNS = Number(process.argv[2] ?? 5);
const SIZES = process.argv.length > 3 ? process.argv.slice(3).map(Number) : [4, 32];
const MiB = 1024 * 1024;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const app = new App();
try {
  const docs = path.join(app.root, 'c', 'docs');
  fs.mkdirSync(docs, { recursive: true });
  fs.writeFileSync(path.join(docs, 'doc.md'), '# Pictures\n');
  const digests = {};
  for (const mib of SIZES) {
    const bytes = crypto.randomBytes(mib * MiB);
    fs.writeFileSync(path.join(docs, `${mib}.png`), bytes);
    digests[mib] = crypto.createHash('sha256').update(bytes).digest('hex');
  }
  app.start({ args: ['C:\\docs\\doc.md'], volumes: { drives: { C: path.join(app.root, 'c') } } });
  await app.attach();
  await app.waitForMessage('the document', (message) => message?.type === 'document');
  console.log('MiB   median ms   all ms');
  for (const mib of SIZES) {
    const totals = [];
    for (let run = 0; run <= RUNS; run++) {
      // A new showing of the document: each gets its own image budget.
      const from = (await app.received()).length;
      await app.post({ type: 'reload' });
      await app.waitForMessage('the reloaded document', (message) => message?.type === 'document', from);
      const result = await app.page.evaluate(async (address) => {
        performance.clearResourceTimings();
        const started = performance.now();
        const response = await fetch(address, { cache: 'no-store' });
        const body = await response.arrayBuffer();
        const total = performance.now() - started;
        const digest = await crypto.subtle.digest('SHA-256', body);
        return {
          status: response.status,
          total,
          digest: [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join(''),
        };
      }, `${DOCUMENT_ORIGIN}/${mib}.png`);
      if (result.status !== 200 || result.digest !== digests[mib]) {
        throw new Error(`${mib} MiB: status ${result.status}, body ${result.digest === digests[mib] ? 'intact' : 'damaged'}`);
      }
      if (run === 0) continue;  // warm-up
      totals.push(result.total);
    }
    console.log(`${String(mib).padStart(3)} ${median(totals).toFixed(0).padStart(11)}   ${totals.map((t) => t.toFixed(0)).join(' ')}`);
  }
} finally {
  await app.dispose();
}
