// Builds the page bundle (index.html, boot.js, app.js with its lazy chunks, app.css,
// the render worker and the fonts) into ../assets, or the folder given with
// --outdir, emptied first.
//   node build.mjs [--outdir <dir>]      npm run build -- --outdir <dir>
import { mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import * as esbuild from 'esbuild';

const page = dirname(fileURLToPath(import.meta.url));
const { values } = parseArgs({ options: { outdir: { type: 'string' } } });
const out = values.outdir ? resolve(values.outdir) : join(page, '..', 'assets');
const common = { bundle: true, minify: true, target: 'chrome120', logLevel: 'warning', absWorkingDir: page };

// Chromium reads woff2; the woff and ttf copies KaTeX also lists would only be dead weight.
const woff2Only = {
  name: 'woff2-only',
  setup(build) {
    build.onLoad({ filter: /katex(\.min)?\.css$/ }, async (args) => ({
      contents: (await readFile(args.path, 'utf8')).replace(/,\s*url\([^)]*\.(?:woff|ttf)\)\s*format\("(?:woff|truetype)"\)/g, ''),
      loader: 'css',
    }));
  },
};

const ENTRIES = { app: 'src/main.js' };

// The worker's modules that only some documents need (KaTeX for formulas, the YAML parser
// for metadata), each built apart and loaded at run time from beside the worker.
const WORKER_CHUNKS = {
  'typeset-math.js': 'chunks/worker-typeset-math',
  'parse-yaml.js': 'chunks/worker-parse-yaml',
};
const workerChunks = {
  name: 'worker-chunks',
  setup(build) {
    build.onResolve({ filter: /\.js$/ }, (args) => {
      const chunk = args.kind === 'dynamic-import' && WORKER_CHUNKS[args.path.split('/').pop()];
      return chunk ? { path: `./${chunk}.js`, external: true } : undefined;
    });
  },
};

// The chunks the entries import statically are listed in index.html, so that the browser
// fetches them beside the entries instead of after them.
async function writeIndex(app) {
  const chunks = new Set(Object.values(app.metafile.outputs).filter((output) => Object.values(ENTRIES).includes(output.entryPoint))
    .flatMap((output) => output.imports.filter((item) => item.kind === 'import-statement').map((item) => item.path)));
  const links = [...chunks].map((chunk) => `<link rel="modulepreload" href="${relative(out, resolve(page, chunk))}">`);
  const html = await readFile(join(page, 'static', 'index.html'), 'utf8');
  const script = '<script type="module" src="app.js"></script>';
  if (!html.includes(script)) throw new Error('index.html does not load app.js');
  if (!html.includes('<script src="boot.js"></script>')) throw new Error('index.html does not load boot.js');
  await writeFile(join(out, 'index.html'), html.replace(script, [script, ...links].join('\n')));
}

await rm(out, { recursive: true, force: true });
await mkdir(out, { recursive: true });
await Promise.all([
  esbuild.build({
    ...common,
    entryPoints: ENTRIES,
    format: 'esm',
    splitting: true,
    outdir: out,
    chunkNames: 'chunks/[name]-[hash]',
    metafile: true,
  }).then(writeIndex),
  // A classic script, run while the page is still being read: it says "ready" and starts the
  // render worker before app.js has even loaded.
  esbuild.build({
    ...common,
    entryPoints: { boot: 'src/boot.js' },
    format: 'iife',
    outdir: out,
  }),
  // The worker in one file: a shared chunk would cost it a round trip before it can start.
  // markdown-it takes only the decoder from `entities`; the package's index would bring
  // the encoder's tables in too, which the worker would fetch and compile for nothing.
  esbuild.build({
    ...common,
    entryPoints: { 'render-worker': 'src/render/worker.js' },
    format: 'esm',
    outdir: out,
    alias: { entities: 'entities/lib/decode.js' },
    plugins: [workerChunks],
  }),
  // Loaded by the worker only for documents that start with math or with metadata.
  esbuild.build({
    ...common,
    entryPoints: Object.fromEntries(Object.entries(WORKER_CHUNKS).map(([file, chunk]) => [chunk, `src/render/markdown/${file}`])),
    format: 'esm',
    outdir: out,
  }),
  esbuild.build({
    ...common,
    entryPoints: { app: 'src/styles/app.css' },
    outdir: out,
    loader: { '.woff2': 'file' },
    assetNames: 'fonts/[name]',
    plugins: [woff2Only],
  }),
]);
