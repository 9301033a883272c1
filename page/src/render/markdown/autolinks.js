// GitHub's extended autolinks, handed to markdown-it in place of its linkify
// matcher: "www." and http(s):// links, bare e-mail addresses, and mailto: and
// xmpp: addresses. No other bare domain is a link, so "app.py" stays a file
// name, while any top-level domain after "www." or a scheme is accepted.
// "www." is lower case on GitHub; schemes are not.
const CANDIDATE = /www\.|[Hh][Tt][Tt][Pp][Ss]?:\/\/|@/g;
const HOST = /[\p{L}\p{N}_-]+(?:\.[\p{L}\p{N}_-]+)*/uy;
const PATH = /[^\s<]*/y;
const EMAIL_DOMAIN = /[A-Za-z0-9_-]+(?:\.[A-Za-z0-9_-]+)+/y;
const XMPP_RESOURCE = /\/[A-Za-z0-9@.]+/y;
const LOCAL_CHAR = /[A-Za-z0-9.+_-]/;
const WWW_BEFORE = /[\s*_~(]/;
const WORD_CHAR = /[\p{L}\p{N}]/u;
const TRAILING = new Set(['?', '!', '.', ',', ':', '*', '"', "'", '_', '~']);

function matchAt(pattern, text, at) {
  pattern.lastIndex = at;
  const found = pattern.exec(text);
  return found ? found[0] : '';
}

// Underscores are allowed in a host name except in its last two labels. No
// host name is longer than 253 characters; the URL parser empties a longer
// one, and the link would lose its text with it.
const MAX_HOST = 253;

function validHost(host, minLabels) {
  if (host.length > MAX_HOST) return false;
  const labels = host.split('.');
  return labels.length >= minLabels && !labels.slice(-2).some((label) => label.includes('_'));
}

// Where a link found at `start` really ends: without trailing punctuation, an
// unbalanced closing parenthesis, or what looks like an entity ("&amp;").
function linkEnd(text, start, end) {
  let open = 0;
  let close = 0;
  for (let i = start; i < end; i++) {
    if (text[i] === '(') open++;
    else if (text[i] === ')') close++;
  }
  while (end > start) {
    const last = text[end - 1];
    if (last === ')') {
      if (close <= open) break;
      close--;
      end--;
    } else if (TRAILING.has(last)) {
      end--;
    } else if (last === ';') {
      const entity = /&[A-Za-z0-9]+;$/.exec(text.slice(Math.max(start, end - 64), end));
      end -= entity ? entity[0].length : 1;
    } else {
      break;
    }
  }
  return end;
}

// www. or a scheme at `start`, followed by a host and a path.
function webLink(text, start, scheme) {
  const before = text[start - 1];
  if (before !== undefined && (scheme ? WORD_CHAR.test(before) : !WWW_BEFORE.test(before))) return null;
  const hostStart = start + scheme.length;
  const host = matchAt(HOST, text, hostStart);
  if (!host) return null;
  // Any "www." inside the same host would fail the same way.
  if (!validHost(host, scheme ? 1 : 2)) return { skip: hostStart + host.length };
  const pathStart = hostStart + host.length;
  const end = linkEnd(text, start, pathStart + matchAt(PATH, text, pathStart).length);
  if (end <= hostStart) return null;
  const raw = text.slice(start, end);
  return { index: start, lastIndex: end, raw, text: raw, url: scheme ? raw : `http://${raw}`, schema: scheme ? scheme.slice(0, -2).toLowerCase() : '' };
}

// An address around the "@" at `at`, its local part starting no earlier than `from`.
function emailLink(text, at, from) {
  let start = at;
  while (start > from && LOCAL_CHAR.test(text[start - 1])) start--;
  if (start === at) return null;
  const domain = matchAt(EMAIL_DOMAIN, text, at + 1);
  const last = domain.at(-1);
  if (!domain || last === '-' || last === '_') return null;
  let end = at + 1 + domain.length;
  const protocol = /(?:^|[^A-Za-z0-9])(mailto:|xmpp:)$/i.exec(text.slice(Math.max(from, start - 8), start))?.[1].toLowerCase();
  if (protocol === 'xmpp:') end = linkEnd(text, end, end + matchAt(XMPP_RESOURCE, text, end).length);
  if (protocol) start -= protocol.length;
  const raw = text.slice(start, end);
  return { index: start, lastIndex: end, raw, text: raw, url: protocol ? raw : `mailto:${raw}`, schema: protocol ?? 'mailto:' };
}

export function findLinks(text) {
  const links = [];
  let from = 0;
  CANDIDATE.lastIndex = 0;
  for (let found = CANDIDATE.exec(text); found; found = CANDIDATE.exec(text)) {
    const hit = found[0];
    const link = hit === '@' ? emailLink(text, found.index, from) : webLink(text, found.index, hit.length === 4 ? '' : hit);
    if (link?.skip) CANDIDATE.lastIndex = link.skip;
    if (!link?.raw) continue;
    links.push(link);
    from = CANDIDATE.lastIndex = link.lastIndex;
  }
  return links;
}

// The part of markdown-it's linkify interface its rules call. `test` and
// `match` come in pairs on the same text, so the scan is kept for one call.
export function createAutolinks() {
  let lastText = null;
  let lastLinks = [];
  const match = (text) => {
    if (text !== lastText) {
      lastText = text;
      lastLinks = findLinks(text);
    }
    return lastLinks;
  };
  return {
    pretest: (text) => /www\.|:\/\/|@/i.test(text),
    test: (text) => match(text).length > 0,
    match: (text) => (match(text).length ? match(text) : null),
    // Called on the rest of the source where "scheme://" starts.
    matchAtStart(text) {
      const scheme = /^https?:\/\//i.exec(text)?.[0];
      const link = scheme && webLink(text, 0, scheme);
      return link?.raw ? link : null;
    },
  };
}
