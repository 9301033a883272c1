import { resolveImage } from './urls.js';

// Gives one <img> of the document its final source (or data-src until the
// host has prepared a snapshot), records the URLs it needs from the document
// origin, and turns blocked remote images into a quiet placeholder.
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
