import { remoteImageSite, resolveImage } from './urls.js';

// The placeholders' allow buttons, known by identity: the document's own HTML may hold
// buttons too, dressed up however it likes.
const allowButtons = new WeakMap();

function allowButton(document, site, label) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'remote-image-allow';
  // A function, as a host name may hold "$&", which a replacement string would expand.
  button.textContent = label.replace('{site}', () => site);
  allowButtons.set(button, site);
  return button;
}

// The site whose images the reader allows by clicking `element`, or null.
export function siteToAllow(element) {
  return allowButtons.get(element.closest('button')) ?? null;
}

// Gives one <img> of the document its final source (or data-src until the
// host has prepared a snapshot), records the URLs it needs from the document
// origin, and turns blocked remote images into a quiet placeholder, with a
// button that allows their site when they come from one.
export function applyImagePolicy(img, context) {
  const result = resolveImage(img.getAttribute('src'), context);
  img.removeAttribute('src');
  img.removeAttribute('data-src');
  switch (result.kind) {
    case 'local':
      img.setAttribute('loading', 'lazy');
      img.setAttribute('decoding', 'async');
      img.setAttribute(context.deferImages ? 'data-src' : 'src', result.url);
      context.imageUrls.add(result.url);
      break;
    case 'remote':
    case 'inline':
      img.setAttribute('loading', 'lazy');
      img.setAttribute('src', result.url);
      break;
    case 'blocked': {
      const placeholder = img.ownerDocument.createElement('span');
      const alt = img.getAttribute('alt');
      placeholder.className = 'remote-image-blocked';
      placeholder.title = result.url;
      placeholder.textContent = alt ? `${context.labels.remoteImageBlocked}: ${alt}` : context.labels.remoteImageBlocked;
      const site = remoteImageSite(result.url);
      if (site) placeholder.append(allowButton(img.ownerDocument, site, context.labels.allowImagesFrom));
      img.replaceWith(placeholder);
      break;
    }
    default:
      // Without a source the browser shows the alt text: nothing is fetched.
      break;
  }
}

export function setImageSources(container) {
  for (const img of container.querySelectorAll('img[data-src]')) {
    img.setAttribute('src', img.getAttribute('data-src'));
    img.removeAttribute('data-src');
  }
}
