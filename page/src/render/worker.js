import { startMarkdown } from './markdown/pipeline.js';

// Parses Markdown off the page's thread. It renders a piece only when the page
// asks: a worker racing ahead competes with the page for two cores.
const jobs = new Map();

self.onmessage = ({ data }) => {
  const { type, job } = data;
  try {
    if (type === 'start') {
      jobs.clear();
      const markdown = startMarkdown(data.text, { labels: data.labels, mark: data.mark });
      jobs.set(job, markdown);
      self.postMessage({ type: 'piece', job, piece: markdown.nextPiece(data.chars), frontMatter: markdown.frontMatter });
    } else if (type === 'next') {
      const markdown = jobs.get(job);
      if (!markdown) return;
      const piece = markdown.nextPiece(data.chars);
      if (!piece || piece.done) jobs.delete(job);
      self.postMessage({ type: 'piece', job, piece });
    } else if (type === 'cancel') {
      jobs.delete(job);
    }
  } catch (error) {
    jobs.delete(job);
    self.postMessage({ type: 'failed', job, message: String(error?.message ?? error) });
  }
};
