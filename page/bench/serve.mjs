// Headless Chromium with the page bundle served under the app origin and its
// content security policy, the way the host serves it. Document images get a
// tiny PNG from the document origin.
import { mkdtemp, readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const assets = join(here, '..', '..', 'assets');
export const APP = 'https://app.kestrune.invalid/';
const DOC = 'https://doc.kestrune.invalid';
const CSP = "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' https: data: blob:; " +
  `font-src 'self' data:; connect-src 'self' ${DOC}; worker-src 'self' blob:; object-src 'none'; frame-src 'none'; ` +
  "base-uri 'none'; form-action 'none'";
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.woff2': 'font/woff2' };
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkaPhfDwAFhgJ/k3k6VQAAAABJRU5ErkJggg==', 'base64');

async function buildBenchPage() {
  const dir = await mkdtemp(join(tmpdir(), 'kestrune-bench-'));
  await esbuild.build({
    entryPoints: [join(here, 'bench-page.js')],
    bundle: true, format: "esm", splitting: true, minify: true, outdir: dir, target: 'chrome120', logLevel: 'warning',
  });
  return dir;
}

// Opens the bench page; returns { browser, page }.
export async function openBenchPage({ width = 1280, height = 900 } = {}) {
  const benchDir = await buildBenchPage();
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--enable-precise-memory-info'],
  });
  const context = await browser.newContext({ viewport: { width, height } });
  await context.route('**/*', async (route) => {
    const url = route.request().url();
    if (url.startsWith(DOC)) {
      return route.fulfill({ status: 200, contentType: 'image/png', body: PNG, headers: { 'Access-Control-Allow-Origin': APP.slice(0, -1) } });
    }
    if (!url.startsWith(APP)) return route.fulfill({ status: 403, body: 'Network request blocked' });
    const path = new URL(url).pathname.slice(1) || 'bench-page.html';
    const candidates = path === 'bench-page.html' ? [join(here, path)] : [join(benchDir, path), join(assets, path)];
    for (const file of candidates) {
      try {
        const body = await readFile(file);
        return route.fulfill({ status: 200, body, headers: { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream', 'Content-Security-Policy': CSP } });
      } catch {
        // try the next folder
      }
    }
    return route.fulfill({ status: 404, body: 'Resource unavailable' });
  });
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') console.error('console:', message.text());
  });
  await page.goto(`${APP}bench-page.html`);
  await page.waitForFunction(() => window.bench?.ready);
  return { browser, page };
}
