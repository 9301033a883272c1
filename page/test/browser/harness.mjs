// The built page in headless Chromium, served as the host serves it (app origin with its
// security policy, images from the document origin), with a scripted host double in place
// of window.chrome.webview.
import fs from 'node:fs';
import path from 'node:path';
import { after, before, beforeEach } from 'node:test';
import { chromium } from 'playwright-core';

export const APP_ORIGIN = 'https://app.kestrune.invalid';
export const DOCUMENT_ORIGIN = 'https://doc.kestrune.invalid';
const ASSETS = path.resolve(process.env.KESTRUNE_PAGE_ASSETS ?? path.join(import.meta.dirname, '../../../assets'));
const POLICY = "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
  + "img-src 'self' https: data: blob:; font-src 'self' data:; "
  + `connect-src 'self' ${DOCUMENT_ORIGIN}; worker-src 'self' blob:; object-src 'none'; `
  + "frame-src 'none'; base-uri 'none'; form-action 'none'";
const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.ttf': 'font/ttf',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};
const WAIT = 15_000;

// A 2x2 PNG, enough to tell a loaded image from a missing one.
export const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEklEQVR4nGM4EaBxIkCDAUIBACWOBQHSc+X/AAAAAElFTkSuQmCC',
  'base64');

const refusal = (status, body) => ({
  status,
  contentType: 'text/plain',
  headers: {
    'cache-control': 'no-store',
    'content-security-policy': "default-src 'none'; sandbox",
    'access-control-allow-origin': APP_ORIGIN,
  },
  body,
});

function appFile(pathname) {
  const relative = decodeURIComponent(pathname.slice(1)) || 'index.html';
  const file = path.resolve(ASSETS, relative);
  const type = TYPES[path.extname(file)];
  if (!type || !file.startsWith(`${ASSETS}${path.sep}`) || !fs.existsSync(file)) {
    return refusal(404, 'Resource unavailable');
  }
  return {
    status: 200,
    contentType: type,
    headers: { 'cache-control': 'no-cache', 'content-security-policy': POLICY },
    body: fs.readFileSync(file),
  };
}

// Installed before the page's own script: records what the page posts and delivers what
// the test sends, as JSON values, the way the host does.
function installHostDouble() {
  const events = new EventTarget();
  const posted = [];
  const asJson = (value) => JSON.parse(JSON.stringify(value));
  window.__hostDouble = {
    posted,
    deliver(message) {
      events.dispatchEvent(new MessageEvent('message', { data: message }));
    },
  };
  window.chrome = window.chrome ?? {};
  window.chrome.webview = {
    postMessage(message) {
      posted.push(asJson(message));
    },
    postMessageWithAdditionalObjects(message, objects) {
      posted.push({
        ...asJson(message),
        additionalObjects: [...objects].map((object) => ({ kind: object?.constructor?.name, name: object?.name })),
      });
    },
    addEventListener: (type, listener) => events.addEventListener(type, listener),
    removeEventListener: (type, listener) => events.removeEventListener(type, listener),
  };
}

// Playwright gives every launch a fresh profile of its own.
export async function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.KESTRUNE_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// One browser for the suite and a fresh page past "ready" and init for every test, handed
// to `onOpen`.
export function freshSessions(onOpen, options) {
  let browser;
  let session;
  before(async () => { browser = await launchBrowser(); });
  after(async () => {
    await session?.close();
    await browser?.close();
  });
  beforeEach(async () => {
    await session?.close();
    session = await Session.open(browser, options);
    await session.init();
    onOpen(session);
  });
}

export async function waitUntil(what, probe) {
  const deadline = Date.now() + WAIT;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

let navigationCounter = 0;

export function documentMessage(members = {}) {
  navigationCounter += 1;
  return {
    type: 'document',
    path: 'C:\\docs\\note.md',
    name: 'note.md',
    content: '# Note\n',
    encoding: 'UTF-8',
    modified: false,
    manualReload: false,
    imageBaseUrl: `${DOCUMENT_ORIGIN}/`,
    navigationId: String(navigationCounter),
    navigation: { canGoBack: false, canGoForward: false },
    historyNavigation: false,
    recent: [],
    ...members,
  };
}

export class Session {
  // files: document-origin paths to served bodies (PNG by default); hostScript: runs
  // after the host double is installed, before any script of the page.
  // delays: app-origin paths to milliseconds their answer is held back.
  static async open(browser, { files = {}, colorScheme = 'light', viewport = { width: 1100, height: 760 }, hostScript, delays = {} } = {}) {
    const context = await browser.newContext({ viewport, colorScheme, serviceWorkers: 'block' });
    const session = new Session(context);
    await context.route('**/*', (route) => session.#answer(route));
    session.files = files;
    session.delays = delays;
    await context.addInitScript(installHostDouble);
    if (hostScript) await context.addInitScript(hostScript);
    session.page = await context.newPage();
    session.page.setDefaultTimeout(WAIT);
    session.page.on('pageerror', (error) => session.errors.push(String(error)));
    session.page.on('console', (entry) => {
      if (entry.type() === 'error') session.errors.push(entry.text());
    });
    session.page.on('dialog', (dialog) => {
      session.dialogs.push(dialog.message());
      dialog.dismiss().catch(() => {});
    });
    session.page.on('framenavigated', (frame) => session.navigations.push(frame.url()));
    await session.page.goto(`${APP_ORIGIN}/index.html`);
    await session.waitForPosted('ready', (message) => message.type === 'ready');
    return session;
  }

  constructor(context) {
    this.context = context;
    this.errors = [];
    this.dialogs = [];
    this.navigations = [];
    this.outside = [];
    // Requests to the app origin, by the page and its worker, and their answers, in the
    // order they came and went.
    this.appLog = [];
  }

  async #answer(route) {
    const url = new URL(route.request().url());
    if (url.origin === APP_ORIGIN) {
      this.appLog.push(`asked ${url.pathname}`);
      const delay = this.delays[url.pathname];
      if (delay) await new Promise((resolve) => setTimeout(resolve, delay));
      this.appLog.push(`answered ${url.pathname}`);
      return route.fulfill(appFile(url.pathname));
    }
    if (url.origin === DOCUMENT_ORIGIN) {
      const body = this.files[decodeURIComponent(url.pathname.slice(1))];
      if (body === undefined) return route.fulfill(refusal(404, 'Resource unavailable'));
      return route.fulfill({
        status: 200,
        contentType: 'image/png',
        headers: { ...refusal(200, '').headers },
        body,
      });
    }
    this.outside.push(url.href);
    return route.fulfill(refusal(403, 'Network request blocked'));
  }

  // Paths asked of the app origin, in order.
  get appRequests() {
    return this.appLog.filter((entry) => entry.startsWith('asked ')).map((entry) => entry.slice('asked '.length));
  }

  get url() {
    return this.page.url();
  }

  send(message) {
    return this.page.evaluate((value) => window.__hostDouble.deliver(value), message);
  }

  posted() {
    return this.page.evaluate(() => window.__hostDouble.posted);
  }

  async postedSince(count) {
    return (await this.posted()).slice(count);
  }

  async waitForPosted(what, matches, from = 0) {
    return waitUntil(`the page to post ${what}`, async () => (await this.postedSince(from)).find(matches));
  }

  init(settings = {}, recent = []) {
    return this.send({ type: 'init', settings, recent, version: '1.0.5' });
  }

  // Sends a document and resolves once the page has finished rendering it.
  async show(members) {
    const message = documentMessage(members);
    await this.send(message);
    await this.rendered();
    return message;
  }

  rendered() {
    return waitUntil('the document to be rendered', () => this.page.evaluate(
      () => document.querySelector('[data-ui="document"]').getAttribute('aria-busy') === 'false'));
  }

  scrollTop() {
    return this.page.evaluate(() => document.querySelector('[data-ui="scroller"]').scrollTop);
  }

  async scrollToLine(line) {
    await this.page.evaluate((target) => {
      const scroller = document.querySelector('[data-ui="scroller"]');
      const block = document.querySelector(`[data-ui="document"] [data-line="${target}"]`);
      scroller.scrollTop += block.getBoundingClientRect().top - scroller.getBoundingClientRect().top - 8;
    }, line);
  }

  close() {
    return this.context.close();
  }
}
