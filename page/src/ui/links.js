// Nothing in the page navigates: every link click is stopped here and, for links of the
// document, turned into a scroll or a request to the host.
import { classifyLink } from '../render/index.js';
import { post } from './host.js';

export function guardLinks({ container, onFragment }) {
  const follow = (event) => {
    const anchor = event.target instanceof Element ? event.target.closest('a, area') : null;
    if (!anchor) return;
    event.preventDefault();
    // A control inside a link (an image placeholder's button) is not the link.
    const control = event.target.closest('button');
    if (control && anchor.contains(control)) return;
    // Middle clicks open like plain ones; other buttons only must not navigate.
    if (event.type === 'auxclick' && event.button !== 1) return;
    if (!container.contains(anchor)) return;
    const link = classifyLink(anchor);
    if (link.kind === 'fragment') onFragment(link.value);
    else if (link.kind === 'external') post({ type: 'external', url: link.value });
    else if (link.kind === 'relative') post({ type: 'openRelative', href: link.value });
  };
  document.addEventListener('click', follow, true);
  document.addEventListener('auxclick', follow, true);
  document.addEventListener('submit', (event) => event.preventDefault(), true);
}
