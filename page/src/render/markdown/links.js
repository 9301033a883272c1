import { escapeHtml } from './escape.js';

// Every link keeps its href, as the document wrote it, in data-href: the page
// decides what a click means from that, never by letting the browser navigate.
// Written out rather than added to the token: a document can hold hundreds of thousands.
export function linksPlugin(md) {
  md.renderer.rules.link_open = (tokens, idx, options, env, self) => {
    const token = tokens[idx];
    const href = token.attrGet('href');
    if (href === null) return self.renderToken(tokens, idx, options);
    return `<a${self.renderAttrs(token)} data-href="${escapeHtml(href)}">`;
  };
}
