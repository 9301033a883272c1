// What a link or an image reference of a document points at. Pure string work,
// shared by the page and the tests.
const SCHEME = /^([a-zA-Z][a-zA-Z0-9+.-]*):/;
// Browsers drop these anywhere in a URL ("java\tscript:" is javascript:).
const IGNORED_IN_URLS = /[\t\n\r]/g;

function clean(text) {
  return String(text ?? '').replace(IGNORED_IN_URLS, '').trim();
}

function decodeOrKeep(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

// fragment: value is the decoded id; external: an absolute http(s) URL;
// relative: the href as the document gave it (a document link for the host to
// check); none: anything else (mailto:, javascript:, absolute paths, ...).
export function classifyHref(rawHref) {
  const href = clean(rawHref);
  if (!href) return { kind: 'none', value: '' };
  if (href.startsWith('#')) return { kind: 'fragment', value: decodeOrKeep(href.slice(1)) };
  const scheme = SCHEME.exec(href)?.[1].toLowerCase();
  if (scheme === 'http' || scheme === 'https') {
    try {
      return { kind: 'external', value: new URL(href).href };
    } catch {
      return { kind: 'none', value: href };
    }
  }
  if (scheme || href.startsWith('/') || href.startsWith('\\')) return { kind: 'none', value: href };
  return { kind: 'relative', value: href };
}

// A relative image path below the base, percent-encoded component by
// component, or null when it climbs above the base or cannot be decoded.
function resolveBelow(path, base) {
  const parts = [];
  for (const encoded of path.split(/[/\\]/)) {
    let part;
    try {
      part = decodeURIComponent(encoded);
    } catch {
      return null;
    }
    // An escaped slash is a separator to the host, so it is one here too.
    for (const piece of part.split(/[/\\]/)) {
      if (piece === '' || piece === '.') continue;
      if (piece === '..') {
        if (!parts.length) return null;
        parts.pop();
      } else {
        parts.push(piece);
      }
    }
  }
  if (!parts.length) return null;
  return base + parts.map(encodeURIComponent).join('/');
}

// The site an https image comes from, as the browser will request it: the exact host
// name, which is what the host compares. Null for anything else, and for an address
// carrying a user name or password, which the host never lets through.
export function remoteImageSite(rawSrc) {
  const src = clean(rawSrc);
  if (SCHEME.exec(src)?.[1].toLowerCase() !== 'https') return null;
  try {
    const url = new URL(src);
    return url.username || url.password || !url.hostname ? null : url.hostname;
  } catch {
    return null;
  }
}

// kind: 'local' (from the document's folder), 'remote' (allowed everywhere, or from its
// site), 'blocked' (remote, not allowed), 'inline' (data: image) or 'invalid'.
export function resolveImage(rawSrc, { imageBaseUrl, allowRemoteImages, remoteImageSites = [] }) {
  const src = clean(rawSrc);
  const scheme = SCHEME.exec(src)?.[1].toLowerCase();
  if (scheme === 'data') return /^data:image\//i.test(src) ? { kind: 'inline', url: src } : { kind: 'invalid' };
  if (scheme === 'http' || scheme === 'https') {
    const allowed = allowRemoteImages || remoteImageSites.includes(remoteImageSite(src));
    return { kind: allowed ? 'remote' : 'blocked', url: src };
  }
  if (!src || scheme || /^[/\\#?]/.test(src) || typeof imageBaseUrl !== 'string' || !imageBaseUrl) {
    return { kind: 'invalid' };
  }
  const base = imageBaseUrl.endsWith('/') ? imageBaseUrl : `${imageBaseUrl}/`;
  const url = resolveBelow(src.split(/[?#]/, 1)[0], base);
  return url ? { kind: 'local', url } : { kind: 'invalid' };
}
