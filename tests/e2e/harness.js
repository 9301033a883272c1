// Runs a copy of the built app folder headless and attaches to its page over CDP.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

export const APP_ORIGIN = 'https://app.kestrune.invalid';
export const DOCUMENT_ORIGIN = 'https://doc.kestrune.invalid';
export const PAGE_URL = `${APP_ORIGIN}/index.html`;

export const BUILT_APP = process.env.KESTRUNE_APP_DIR
  ?? path.resolve(import.meta.dirname, '../../build/app');
const DEFAULT_TIMEOUT = 20_000;
// The port to attach to; and none of the browser's own background traffic, which a
// closed network refuses anyway.
const BROWSER_ARGUMENTS = [
  '--remote-debugging-port=0',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];
const EXIT_TIMEOUT = 15_000;
const POLL_INTERVAL = 50;
// The browser behind the relay: the first that kestrune itself would look for.
const REAL_BROWSER = process.env.KESTRUNE_CHROMIUM
  ?? ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((file) => fs.existsSync(file));
const RELAY = path.join(import.meta.dirname, 'browser-relay.js');

// Processes started by this test process (pid to identity; null for kestrune itself,
// whose pid stays ours until it is reaped), ended even when a test run is cut short.
const running = new Map();
process.on('exit', () => {
  for (const [pid, info] of running) {
    if (info === null || isSameProcessAlive(info)) killQuietly(pid, 'SIGKILL');
  }
});

function killQuietly(pid, signal) {
  try {
    process.kill(pid, signal);
  } catch {
    // Already gone.
  }
}

export async function waitFor(what, probe, timeout = DEFAULT_TIMEOUT) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, POLL_INTERVAL));
  }
}

// The identity of a process is its pid plus its start time, so a reused pid is not
// mistaken for one of ours.
function processInfo(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return { pid, parent: Number(fields[1]), started: fields[19], state: fields[0] };
  } catch {
    return null;
  }
}

function isSameProcessAlive(known) {
  const now = processInfo(known.pid);
  return now !== null && now.started === known.started && now.state !== 'Z';
}

function allProcesses() {
  return fs.readdirSync('/proc')
    .filter((name) => /^\d+$/.test(name))
    .map((name) => processInfo(Number(name)))
    .filter((info) => info !== null);
}

function descendantsOf(pid) {
  const processes = allProcesses();
  const found = [];
  const parents = new Set([pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const info of processes) {
      if (parents.has(info.parent) && !parents.has(info.pid)) {
        parents.add(info.pid);
        found.push(info);
        grew = true;
      }
    }
  }
  return found;
}

function commandLine(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
  } catch {
    return [];
  }
}

export class App {
  #child = null;
  #exit = null;
  #tree = new Map();
  #browser = null;
  #startedAt = 0;
  #log = { offset: 0, rest: Buffer.alloc(0), messages: [] };

  // A fresh copy of the app folder in its own temporary root, portable, with a home of
  // its own, so runs never share settings or a browser profile. With `installed`, an app
  // folder installed for a user of its own ({ appDir, home, dataHome }) runs where it is,
  // not portable.
  constructor({ installed } = {}) {
    this.root = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrune-e2e-'));
    this.dataHome = installed?.dataHome;
    if (installed) {
      this.appDir = installed.appDir;
      this.home = installed.home;
      this.dataDir = path.join(this.dataHome, 'Quorvane');
    } else {
      this.appDir = path.join(this.root, 'app');
      this.dataDir = path.join(this.appDir, 'data');
      this.home = path.join(this.root, 'home');
      fs.cpSync(BUILT_APP, this.appDir, { recursive: true });
      fs.writeFileSync(path.join(this.appDir, 'portable.txt'), '');
      fs.mkdirSync(this.home);
    }
    this.relayDir = path.join(this.root, 'relay');
    this.messageLog = path.join(this.relayDir, 'host-messages.log');
    fs.mkdirSync(this.relayDir);
    // The host's messages are read off the wire by the relay, not by the page.
    fs.writeFileSync(path.join(this.relayDir, 'chromium'), `#!${process.execPath}\n`
      + `import(${JSON.stringify(pathToFileURL(RELAY).href)}).then((module) => module.relay(`
      + `${JSON.stringify({ browser: REAL_BROWSER, log: this.messageLog })}));\n`, { mode: 0o755 });
    this.stdout = '';
    this.stderr = '';
    this.page = null;
  }

  get settingsPath() {
    return path.join(this.dataDir, 'settings.json');
  }

  // Starts kestrune with the given arguments; env adds to what the harness sets; cwd is
  // taken relative to the temporary root; volumes, when given, becomes the drive map
  // (volumes.json beside the executable).
  start({ args = [], env = {}, cwd = '.', volumes } = {}) {
    if (volumes !== undefined) {
      fs.writeFileSync(path.join(this.appDir, 'volumes.json'), JSON.stringify(volumes));
    }
    fs.writeFileSync(this.messageLog, '');
    this.#log = { offset: 0, rest: Buffer.alloc(0), messages: [] };
    const environment = { ...process.env };
    delete environment.DISPLAY;
    delete environment.WAYLAND_DISPLAY;
    Object.assign(environment, {
      HOME: this.home,
      XDG_DATA_HOME: this.dataHome ?? path.join(this.home, '.local/share'),
      XDG_CONFIG_HOME: path.join(this.home, '.config'),
      XDG_CACHE_HOME: path.join(this.home, '.cache'),
      WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS: BROWSER_ARGUMENTS.join(' '),
      WEBVIEW2_BROWSER_EXECUTABLE_FOLDER: this.relayDir,
      ...env,
    });
    this.stdout = '';
    this.stderr = '';
    this.#startedAt = Date.now();
    const child = spawn(path.join(this.appDir, 'kestrune'), args, {
      cwd: path.resolve(this.root, cwd),
      env: environment,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    child.stdout.setEncoding('utf8').on('data', (text) => { this.stdout += text; });
    child.stderr.setEncoding('utf8').on('data', (text) => { this.stderr += text; });
    this.#exit = new Promise((resolve) => {
      child.on('exit', (code, signal) => {
        running.delete(child.pid);
        resolve({ code, signal });
      });
      child.on('error', (error) => {
        this.stderr += `${error}\n`;
        resolve({ code: null, signal: null });
      });
    });
    this.#child = child;
    this.#tree = new Map();
    if (child.pid) running.set(child.pid, null);
    return this;
  }

  get pid() {
    return this.#child.pid;
  }

  get running() {
    return this.#child !== null && this.#child.exitCode === null && this.#child.signalCode === null;
  }

  // Resolves with { code, signal } once the process has ended; throws after the timeout.
  async waitForExit(timeout = EXIT_TIMEOUT) {
    let timer;
    const expired = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(
        `kestrune did not exit within ${timeout} ms\nstderr:\n${this.stderr}`)), timeout);
    });
    try {
      return await Promise.race([this.#exit, expired]);
    } finally {
      clearTimeout(timer);
    }
  }

  async waitForOutput(text, timeout = DEFAULT_TIMEOUT) {
    await waitFor(`"${text}" on kestrune's output\nstderr so far:\n${this.stderr}`,
      () => this.stderr.includes(text) || this.stdout.includes(text), timeout);
  }

  // Remembers every process below kestrune, so those that outlive it can be found later
  // even though they have been handed to another parent by then.
  #recordTree() {
    const descendants = descendantsOf(this.pid);
    for (const info of descendants) {
      if (!this.#tree.has(info.pid)) this.#tree.set(info.pid, info);
      running.set(info.pid, info);
    }
    return descendants;
  }

  // The browser is the process below kestrune's relay that carries the debugging switch
  // the harness passed.
  #browserProcess() {
    const tree = this.#recordTree();
    const started = (parent) => tree.find((info) => info.parent === parent
      && commandLine(info.pid).includes('--remote-debugging-port=0'));
    const relay = started(this.pid);
    return relay && started(relay.pid);
  }

  browserPid() {
    const browser = this.#browserProcess();
    if (!browser) throw new Error('no browser process below kestrune');
    return browser.pid;
  }

  // Instances on one data folder each have a browser profile of their own below it: the
  // one the browser was started on.
  #portFile() {
    const browser = this.#browserProcess();
    const option = '--user-data-dir=';
    const profile = browser && commandLine(browser.pid).find((word) => word.startsWith(option));
    return profile ? path.join(profile.slice(option.length), 'DevToolsActivePort') : null;
  }

  async #debuggingPort() {
    return waitFor('the browser\'s DevToolsActivePort file', () => {
      if (!this.running) {
        throw new Error(`kestrune ended before the browser was reachable\nstderr:\n${this.stderr}`);
      }
      const portFile = this.#portFile();
      if (!portFile) return null;
      try {
        // One older than this start is from the profile's previous browser: its port is gone.
        if (fs.statSync(portFile).mtimeMs < this.#startedAt) return null;
        const port = Number(fs.readFileSync(portFile, 'utf8').split('\n')[0]);
        return port > 0 ? port : null;
      } catch {
        return null;
      }
    });
  }

  // The port of the browser's DevTools server, for connections of a test's own.
  debuggingPort() {
    return this.#debuggingPort();
  }

  // Connects to the browser and resolves with the app page once its script runs.
  async attach() {
    const port = await this.#debuggingPort();
    this.#browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`, { timeout: DEFAULT_TIMEOUT });
    this.#recordTree();
    this.page = await waitFor(`the page ${PAGE_URL}`, () => this.#browser.contexts()
      .flatMap((context) => context.pages())
      .find((page) => page.url() === PAGE_URL));
    // Past the page's script, which runs before the load event.
    await this.page.waitForFunction(() => document.readyState === 'complete', null, { timeout: DEFAULT_TIMEOUT });
    return this.page;
  }

  get browserContext() {
    return this.page.context();
  }

  // Everything the host has posted to the page in this run so far, in order, as sent.
  async received() {
    const log = this.#log;
    const file = fs.openSync(this.messageLog, 'r');
    try {
      const size = fs.fstatSync(file).size;
      const added = Buffer.alloc(size - log.offset);
      fs.readSync(file, added, 0, added.length, log.offset);
      log.offset = size;
      const text = Buffer.concat([log.rest, added]);
      const end = text.lastIndexOf(0x0a) + 1;
      log.rest = text.subarray(end);
      for (const line of text.subarray(0, end).toString('utf8').split('\n').slice(0, -1)) {
        log.messages.push(JSON.parse(line));
      }
    } finally {
      fs.closeSync(file);
    }
    return [...log.messages];
  }

  post(message) {
    return this.page.evaluate((value) => window.chrome.webview.postMessage(value), message);
  }

  // Waits until the page has received a message at or after index `from` that matches;
  // resolves with it.
  async waitForMessage(what, matches, from = 0, timeout = DEFAULT_TIMEOUT) {
    return waitFor(`the page to receive ${what}`, async () => {
      const messages = await this.received();
      return messages.slice(from).find(matches);
    }, timeout);
  }

  // The orderly close of a person closing the window: SIGTERM, then the exit code and
  // whichever of kestrune's processes outlived it.
  async close() {
    if (this.running) this.#recordTree();
    await this.#disconnect();
    if (this.running) this.#child.kill('SIGTERM');
    try {
      const exit = await this.waitForExit();
      return { ...exit, leftovers: await this.#endTree() };
    } catch (error) {
      killQuietly(this.pid, 'SIGKILL');
      await this.#exit;
      await this.#endTree();
      throw error;
    }
  }

  // Gives the processes once below kestrune a grace period to end, then ends the rest;
  // resolves with those that had to be ended.
  async #endTree() {
    const tree = [...this.#tree.values()];
    try {
      await waitFor('kestrune\'s browser processes to end', () => !tree.some(isSameProcessAlive), EXIT_TIMEOUT);
    } catch {
      // They are the leftovers.
    }
    const leftovers = tree.filter(isSameProcessAlive)
      .map((info) => ({ pid: info.pid, command: commandLine(info.pid).join(' ') }));
    for (const info of tree) {
      if (isSameProcessAlive(info)) killQuietly(info.pid, 'SIGKILL');
      running.delete(info.pid);
    }
    this.#tree = new Map();
    return leftovers;
  }

  // Lets go of the browser without ending anything; attach() connects again.
  detach() {
    return this.#disconnect();
  }

  async #disconnect() {
    const browser = this.#browser;
    this.#browser = null;
    this.page = null;
    if (browser) await browser.close().catch(() => {});
  }

  // For after() hooks: ends whatever still runs and removes the temporary root.
  async dispose() {
    try {
      if (this.#child) await this.close();
    } finally {
      fs.rmSync(this.root, { recursive: true, force: true });
    }
  }
}

// The usual start: a fresh app, its page attached.
export async function launch(options) {
  const app = new App();
  try {
    app.start(options);
    await app.attach();
    return app;
  } catch (error) {
    await app.dispose().catch(() => {});
    throw error;
  }
}
