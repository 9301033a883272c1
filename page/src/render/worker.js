import { opensWithMetadata } from './markdown/front-matter.js';
import { startMarkdown } from './markdown/pipeline.js';
import { WARM_UP_SAMPLES, warmUp } from './markdown/warm-up.js';

// Parses Markdown off the page's thread. It renders a piece only when the page
// asks: a worker racing ahead competes with the page for two cores. The last
// job rendered to the end is remembered, so the next version of its document
// (named by `base`) renders only what changed.
const jobs = new Map();
let last = null;
// The job a start was last asked for: a start that waited for KaTeX runs only if still wanted.
let latest = 0;

// A module loaded the first time a document needs it, then kept; its promise gives null
// when it cannot be loaded.
function onDemand(load) {
  let loading = null;
  return () => (loading ??= load().catch(() => null));
}

// Only the first screens' formulas are typeset here (later ones travel as TeX), so
// KaTeX, half of this worker's script, loads only when the document starts with math.
const MATH_NEAR_START = /\$|^ {0,3}(?:`{3,}|~{3,})[ \t]*math/m;
const MATH_SCAN_CHARS = 64 * 1024;
// About the first three screens, whichever pieces they come in.
const TYPESET_CHARS = 12 * 1024;
const typesetter = onDemand(() => import('./markdown/typeset-math.js').then((module) => module.renderMath));
// The YAML parser only for a document that opens with metadata.
const yamlParser = onDemand(() => import('./markdown/parse-yaml.js').then((module) => module.parseYaml));

function send(job, markdown, piece, extra = {}) {
  if (!piece || piece.done) {
    jobs.delete(job);
    last = { job, memo: markdown.memo() };
  }
  self.postMessage({ type: 'piece', job, piece, ...extra });
}

function failed(job, error) {
  jobs.delete(job);
  self.postMessage({ type: 'failed', job, message: String(error?.message ?? error) });
}

function start(data, typesetMath, parseYaml) {
  const { job } = data;
  jobs.clear();
  const previous = data.base !== undefined && last?.job === data.base ? last.memo : null;
  last = null;
  const markdown = startMarkdown(data.text, {
    labels: data.labels, mark: data.mark, previous, typesetMath, typesetChars: TYPESET_CHARS, parseYaml,
  });
  jobs.set(job, markdown);
  send(job, markdown, markdown.nextPiece(data.chars), { frontMatter: markdown.frontMatter });
}

// Only while nothing was asked for yet: a document that came first does not wait for it.
function warmUpFrom(index) {
  if (latest !== 0 || jobs.size || index >= WARM_UP_SAMPLES.length) return;
  warmUp(startMarkdown, WARM_UP_SAMPLES[index]);
  setTimeout(() => warmUpFrom(index + 1), 0);
}
// What the page sent while this script loaded is queued only once it has run, behind
// anything this script queued itself: the second hop lets a waiting document go first.
setTimeout(() => setTimeout(() => warmUpFrom(0), 0), 0);

self.onmessage = ({ data }) => {
  const { type, job } = data;
  try {
    if (type === 'start') {
      latest = job;
      const math = MATH_NEAR_START.test(data.text.slice(0, MATH_SCAN_CHARS)) ? typesetter() : null;
      const yaml = opensWithMetadata(data.text) ? yamlParser() : null;
      if (!math && !yaml) {
        start(data, null, null);
        return;
      }
      // The page loads the formulas' fonts meanwhile, so the first piece is laid out once.
      if (math) self.postMessage({ type: 'typesetting', job });
      Promise.all([math, yaml]).then(([typesetMath, parseYaml]) => {
        if (latest !== job) return;
        try {
          start(data, typesetMath, parseYaml);
        } catch (error) {
          failed(job, error);
        }
      });
    } else if (type === 'next') {
      const markdown = jobs.get(job);
      if (markdown) send(job, markdown, markdown.nextPiece(data.chars));
    } else if (type === 'cancel') {
      if (latest === job) latest = 0;
      jobs.delete(job);
    }
  } catch (error) {
    failed(job, error);
  }
};
