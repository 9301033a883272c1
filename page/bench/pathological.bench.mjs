// Renderer times on hostile shapes, in Node: cmark-gfm's pathological inputs
// at their sizes, then the same shapes through our extensions.
//   node bench/pathological.bench.mjs [runs] [name filter]
// Median wall and CPU time of the whole render (parse, inline, HTML) per case.
// The machine is shared: CPU time is the steadier figure, and the load average
// is printed with each row.
import { loadavg } from 'node:os';
import { renderMarkdown } from '../src/render/markdown/whole.js';
import { CASES } from '../test/render/pathological-cases.js';

const RUNS = Number(process.argv[2] ?? 3);
const FILTER = process.argv[3] ?? '';
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

renderMarkdown('warm *up* [a](b) $x$ ~~y~~ www.a.b |a|\n|-|\n');
console.log(`| case (median of ${RUNS}) | input KiB | wall ms | CPU ms | load avg |`);
console.log('|---|---:|---:|---:|---:|');
for (const [name, source] of CASES) {
  if (!name.includes(FILTER)) continue;
  const text = source();
  const walls = [];
  const cpus = [];
  for (let run = 0; run < RUNS; run++) {
    const cpu = process.cpuUsage();
    const start = performance.now();
    renderMarkdown(text);
    walls.push(performance.now() - start);
    const used = process.cpuUsage(cpu);
    cpus.push((used.user + used.system) / 1000);
  }
  console.log(`| ${name} | ${(text.length / 1024).toFixed(0)} | ${median(walls).toFixed(0)} | ${median(cpus).toFixed(0)} | ${loadavg()[0].toFixed(1)} |`);
}
