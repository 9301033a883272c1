// Every link keeps its href, as the document wrote it, in data-href: the page
// decides what a click means from that, never by letting the browser navigate.
export function linksPlugin(md) {
  md.renderer.rules.link_open = (tokens, idx, options, env, self) => {
    const href = tokens[idx].attrGet('href');
    if (href !== null) tokens[idx].attrSet('data-href', href);
    return self.renderToken(tokens, idx, options);
  };
}
