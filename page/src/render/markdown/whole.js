import { parseYaml } from './parse-yaml.js';
import { startMarkdown } from './pipeline.js';
import { renderMath } from './typeset-math.js';

// The whole document at once: for tests and tools.
export function renderMarkdown(text, options) {
  const job = startMarkdown(text, { typesetMath: renderMath, parseYaml, ...options });
  const pieces = [];
  for (let piece = job.nextPiece(Infinity); piece; piece = job.nextPiece(Infinity)) pieces.push(piece);
  const chunks = pieces.flatMap((piece) => piece.chunks);
  const units = chunks.flatMap((chunk) => chunk.units);
  return {
    html: units.map((unit) => unit.html).join(''),
    units,
    headings: chunks.flatMap((chunk) => chunk.headings),
    frontMatter: job.frontMatter,
  };
}
