// Stands between kestrune and its browser: starts the real Chromium with the same
// arguments, relays the DevTools pipe (fds 3 and 4, CBOR envelopes) and writes every
// host message to the page to a log, one JSON text a line, in the order the host sends
// them. Run as the "chromium" of the folder WEBVIEW2_BROWSER_EXECUTABLE_FOLDER names.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import { ENVELOPE_HEAD, decode, envelopeSize } from './cdp-cbor.js';

const DELIVER = /^__host\.deliver\((\d+),([\s\S]*)\)$/;
const PATCH = /^__host\.patch\((\d+),(\d+),([\s\S]*)\)$/;
const FILE_NAME = /\/m(\d+)-[^/]*$/;

// One log line for one message text; JSON text may hold line breaks between its tokens.
const asLine = (text) => `${/[\n\r]/.test(text) ? JSON.stringify(JSON.parse(text)) : text}\n`;

// The host's commands that carry messages: a string literal evaluated in the page, a
// file handed to its file input (read here, before the page can read it and the host
// remove it), or the difference from an earlier big one (whose text is kept here for
// that). A file whose hand-over failed comes again as a literal, and a difference the
// page could not apply comes again as a file: each logged once.
function messageWatcher(log) {
  let sentAsFile = new Set();
  let big = new Map();
  return (command) => {
    const { method, params } = command;
    if (method === 'Runtime.evaluate' && params?.expression === '__host.input') {
      // A new document: the host numbers its messages from 0 again.
      sentAsFile = new Set();
      big = new Map();
      return;
    }
    if (method === 'Runtime.evaluate') {
      const patch = PATCH.exec(params?.expression ?? '');
      if (patch) {
        const [seq, base] = patch.slice(1, 3);
        const before = big.get(base) ?? '';
        let text = '';
        let at = 0;
        for (const [start, end, middle] of JSON.parse(patch[3])) {
          text += before.slice(at, start) + middle;
          at = end;
        }
        text += before.slice(at);
        big.set(seq, text);
        sentAsFile.add(seq);
        fs.appendFileSync(log, asLine(text));
        return;
      }
      const match = DELIVER.exec(params?.expression ?? '');
      if (!match) return;
      const text = JSON.parse(match[2]);
      if (sentAsFile.delete(match[1]) || typeof text !== 'string') return;
      fs.appendFileSync(log, asLine(text));
    } else if (method === 'DOM.setFileInputFiles') {
      const file = params?.files?.[0] ?? '';
      const seq = FILE_NAME.exec(file)?.[1];
      if (seq === undefined) return;
      const text = fs.readFileSync(file, 'utf8');
      big.set(seq, text);
      if (sentAsFile.has(seq)) return;
      sentAsFile.add(seq);
      fs.appendFileSync(log, asLine(text));
    }
  };
}

export function relay({ browser, log }) {
  const child = spawn(browser, process.argv.slice(2), { stdio: ['inherit', 'inherit', 'inherit', 'pipe', 4] });
  const toBrowser = child.stdio[3];
  const watch = messageWatcher(log);
  const fromHost = new net.Socket({ fd: 3, readable: true, writable: false });
  // The bytes of the unfinished command, in the pieces they came in: joined once whole.
  let pieces = [];
  let buffered = 0;
  fromHost.on('data', (chunk) => {
    pieces.push(chunk);
    buffered += chunk.length;
    // Each whole command is looked at before any of its bytes reach the browser.
    while (pieces.length > 0) {
      if (pieces.length > 1 && pieces[0].length < ENVELOPE_HEAD) pieces = [Buffer.concat(pieces)];
      const size = envelopeSize(pieces[0]);
      if (size === -1 || buffered < size) break;
      const bytes = pieces.length === 1 ? pieces[0] : Buffer.concat(pieces);
      watch(decode(bytes.subarray(0, size)));
      pieces = bytes.length > size ? [bytes.subarray(size)] : [];
      buffered = bytes.length - size;
    }
    toBrowser.write(chunk);
  });
  // The host gone: the browser's end of the pipe closes, which ends the browser.
  fromHost.on('end', () => toBrowser.end());
  fromHost.on('error', () => toBrowser.end());
  toBrowser.on('error', () => {});
  for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) process.on(signal, () => child.kill(signal));
  // Ends as the browser ended, so kestrune sees a crash as a crash.
  child.on('exit', (code, signal) => {
    if (!signal) process.exit(code);
    process.removeAllListeners(signal);
    process.kill(process.pid, signal);
    setTimeout(() => process.exit(1), 1000);
  });
}
