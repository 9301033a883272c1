import MarkdownIt from 'markdown-it';
import { alertsPlugin } from './alerts.js';
import { createAutolinks } from './autolinks.js';
import { emojiPlugin } from './emoji.js';
import { fencesPlugin } from './fences.js';
import { footnotesPlugin } from './footnotes.js';
import { frontMatterPlugin } from './front-matter.js';
import { headingsPlugin } from './headings.js';
import { linkLabelsPlugin } from './link-labels.js';
import { mathPlugin } from './math.js';
import { nestingPlugin } from './nesting.js';
import { pausePlugin } from './pause.js';
import { sourceLinesPlugin } from './source-lines.js';
import { strikethroughPlugin } from './strikethrough.js';
import { taskListsPlugin } from './task-lists.js';

// The one markdown-it configuration of the reader: CommonMark plus GitHub's
// tables, strikethrough, autolinks, task lists, footnotes, alerts and emoji,
// math, and raw HTML (sanitised on the page). No typographer: text stays as written.
export function createMarkdown() {
  const md = new MarkdownIt('default', { html: true, linkify: true, typographer: false });
  md.linkify = createAutolinks();
  md.use(linkLabelsPlugin)
    .use(nestingPlugin)
    .use(frontMatterPlugin)
    .use(pausePlugin)
    .use(footnotesPlugin)
    .use(mathPlugin)
    .use(alertsPlugin)
    .use(strikethroughPlugin)
    .use(emojiPlugin)
    .use(taskListsPlugin)
    .use(headingsPlugin)
    .use(sourceLinesPlugin)
    .use(fencesPlugin);
  // The pipeline normalises and block-parses the source itself, a stretch at a
  // time, and runs the remaining core rules piece by piece.
  md.core.ruler.disable(['normalize', 'block']);
  return md;
}
