// The shown document as one standalone HTML file: the page's own styles and the images
// it has, inlined; diagrams and math as the markup they were drawn into; no script.
import { DOCUMENT_ORIGIN } from './host.js';

// The saved file opens outside our policy, so it carries its own: everything it
// needs is inline, and nothing else may run or be fetched.
const POLICY = "default-src 'none'; img-src data:; style-src 'unsafe-inline'; font-src data:; "
  + "base-uri 'none'; form-action 'none'";

const URL_IN_CSS = /url\("([^"]+)"\)/g;

async function dataUrl(url) {
  const response = await fetch(url, { mode: 'cors', credentials: 'omit' });
  if (!response.ok) throw new Error(`${response.status} ${url}`);
  const blob = await response.blob();
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result);
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(blob);
  });
}

async function inlineUrls(css, base) {
  const urls = new Set([...css.matchAll(URL_IN_CSS)].map((match) => match[1])
    .filter((url) => !url.startsWith('data:') && !url.startsWith('#')));
  const inlined = new Map();
  await Promise.all([...urls].map(async (url) => {
    inlined.set(url, await dataUrl(new URL(url, base)).catch(() => url));
  }));
  return css.replace(URL_IN_CSS, (whole, url) => (inlined.has(url) ? `url("${inlined.get(url)}")` : whole));
}

async function pageStyles() {
  const sheets = await Promise.all([...document.styleSheets].map((sheet) => {
    const css = [...sheet.cssRules].map((rule) => rule.cssText).join('\n');
    return inlineUrls(css, sheet.href ?? document.baseURI);
  }));
  return sheets.join('\n');
}

// Pairs each copied image with the shown one, whose address the page could load.
// What cannot be inlined (a remote image) keeps only its alt text: the saved
// file fetches nothing.
async function inlineImages(shown, copy) {
  const originals = shown.querySelectorAll('img');
  await Promise.all([...copy.querySelectorAll('img')].map(async (image, index) => {
    const source = originals[index]?.currentSrc || originals[index]?.src;
    image.removeAttribute('srcset');
    if (source?.startsWith('data:')) return;
    const sameSite = source && [`${location.origin}/`, DOCUMENT_ORIGIN, 'blob:'].some((prefix) => source.startsWith(prefix));
    const inlined = sameSite ? await dataUrl(source).catch(() => null) : null;
    if (inlined) image.src = inlined;
    else image.removeAttribute('src');
  }));
}

function withoutScript(root) {
  for (const element of root.querySelectorAll('script, noscript, .code-copy, .remote-image-allow')) element.remove();
  for (const element of [root, ...root.querySelectorAll('*')]) {
    for (const attribute of [...element.attributes]) {
      if (attribute.name.startsWith('on')) element.removeAttribute(attribute.name);
    }
  }
}

export async function exportHtml({ container, title }) {
  const copy = container.cloneNode(true);
  withoutScript(copy);
  const [styles] = await Promise.all([pageStyles(), inlineImages(container, copy)]);
  const page = document.implementation.createHTMLDocument(title);
  const root = page.documentElement;
  root.lang = document.documentElement.lang;
  root.dataset.theme = document.documentElement.dataset.theme;
  const charset = page.createElement('meta');
  charset.setAttribute('charset', 'utf-8');
  const policy = page.createElement('meta');
  policy.httpEquiv = 'Content-Security-Policy';
  policy.content = POLICY;
  const viewport = page.createElement('meta');
  viewport.name = 'viewport';
  viewport.content = 'width=device-width, initial-scale=1';
  const style = page.createElement('style');
  style.textContent = styles;
  page.head.prepend(charset, policy, viewport);
  page.head.append(style);
  page.body.className = 'export';
  const main = page.createElement('main');
  main.className = 'scroller';
  main.append(page.importNode(copy, true));
  page.body.append(main);
  return `<!doctype html>\n${root.outerHTML}\n`;
}
