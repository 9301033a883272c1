// The one way out of the page: JSON messages to the native host.
import { BOOT } from '../boot-handoff.js';

const webview = window.chrome?.webview ?? null;

// Where the host serves the images of the shown document.
export const DOCUMENT_ORIGIN = 'https://doc.kestrune.invalid/';

export const hasHost = webview !== null;

export function post(message) {
  webview?.postMessage(message);
}

// Only the first object is read by the host; a runtime without the call cannot hand files over.
export function postWithObjects(message, objects) {
  if (typeof webview?.postMessageWithAdditionalObjects !== 'function') return false;
  webview.postMessageWithAdditionalObjects(message, objects);
  return true;
}

// Says "ready" as soon as the page can hold what the host sends: messages that arrive
// before the page listens wait, in order, for listen().
export function openChannel() {
  if (!webview) return null;
  const held = [];
  let receiver = null;
  webview.addEventListener('message', (event) => {
    if (receiver) receiver(event.data);
    else held.push(event.data);
  });
  webview.postMessage({ type: 'ready' });
  return {
    listen(receive) {
      receiver = receive;
      for (const message of held.splice(0)) receive(message);
    },
  };
}

let channel = null;

// The channel the page's first script opened, or a new one if that script did not run.
export function listen(receive) {
  channel ??= globalThis[BOOT]?.channel ?? openChannel();
  channel?.listen(receive);
}
