import { startMarkdown } from './markdown/pipeline.js';

// Parses Markdown off the page's thread. It renders a piece only when the page
// asks: a worker racing ahead competes with the page for two cores. The last
// job rendered to the end is remembered, so the next version of its document
// (named by `base`) renders only what changed.
const jobs = new Map();
let last = null;

function send(job, markdown, piece, extra = {}) {
  if (!piece || piece.done) {
    jobs.delete(job);
    last = { job, memo: markdown.memo() };
  }
  self.postMessage({ type: 'piece', job, piece, ...extra });
}

self.onmessage = ({ data }) => {
  const { type, job } = data;
  try {
    if (type === 'start') {
      jobs.clear();
      const previous = data.base !== undefined && last?.job === data.base ? last.memo : null;
      last = null;
      const markdown = startMarkdown(data.text, { labels: data.labels, mark: data.mark, previous });
      jobs.set(job, markdown);
      send(job, markdown, markdown.nextPiece(data.chars), { frontMatter: markdown.frontMatter });
    } else if (type === 'next') {
      const markdown = jobs.get(job);
      if (markdown) send(job, markdown, markdown.nextPiece(data.chars));
    } else if (type === 'cancel') {
      jobs.delete(job);
    }
  } catch (error) {
    jobs.delete(job);
    self.postMessage({ type: 'failed', job, message: String(error?.message ?? error) });
  }
};
